#include "engine/physics/CircleCollider2D.h"

namespace engine::physics {

void CircleCollider2D::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, {{0, 0}}, radius_});
}

}  // namespace engine::physics
