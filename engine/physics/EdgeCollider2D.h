#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// An open chain of segments, solid from both sides.
class EdgeCollider2D final : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine::physics
