#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// A closed polygon, convex or not: it is split into convex pieces of at most 8 corners.
class PolygonCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  // Local points in either winding. A polygon that cannot be split (too few points, crossing
  // edges) logs a warning and keeps what could be built.
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vector2> points_;
  std::vector<std::vector<Vector2>> pieces_;
  mutable std::string problem_;  // of the last SetPoints, not yet logged
};

}  // namespace engine::physics
