#pragma once
#include "engine/physics/Collider2D.h"

namespace engine::physics {

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine::physics
