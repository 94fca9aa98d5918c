#include "engine/physics/BoxCollider2D.h"

namespace engine::physics {

void BoxCollider2D::SetSize(Vector2 size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  const float hx = size_.x / 2, hy = size_.y / 2;
  out.push_back({ColliderShape::Kind::Polygon, {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}, 0});
}

}  // namespace engine::physics
