#pragma once
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
}

namespace engine::physics {

// The nearest hit of a ray; collider is null when nothing was hit.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // of the ray's length

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine::physics
