#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ConvexDecomposition.h"

namespace engine::physics {

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ConvexDecomposition split = DecomposeConvex(points_);
  problem_ = split.error.empty()
                 ? std::string()
                 : fmt::format("{} ({} convex pieces built)", split.error, split.pieces.size());
  pieces_ = std::move(split.pieces);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // Reported here, once, because only a collider in the world surely has an object to name.
  if (!problem_.empty()) {
    Log::Warning("PolygonCollider2D on '{}': {}", gameObject().name(), problem_);
    problem_.clear();
  }
  for (const auto& piece : pieces_) out.push_back({ColliderShape::Kind::Polygon, piece, 0});
}

}  // namespace engine::physics
