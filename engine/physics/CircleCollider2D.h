#pragma once
#include "engine/physics/Collider2D.h"

namespace engine::physics {

// Scaled by the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine::physics
