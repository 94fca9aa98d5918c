#include "engine/physics/EdgeCollider2D.h"

namespace engine::physics {

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // Separate two-sided segments: Box2D's chains collide from one side only.
  for (size_t i = 1; i < points_.size(); ++i)
    out.push_back({ColliderShape::Kind::Segment, {points_[i - 1], points_[i]}, 0});
}

}  // namespace engine::physics
