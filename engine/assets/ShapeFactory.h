#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::assets {

// A collider the map loader wants on an object, in the object's local world units (y up).
struct ShapeSpec {
  enum class Kind : int32_t { Box = 0, Circle = 1, Polygon = 2, Edge = 3 };
  Kind kind = Kind::Box;
  Vector2 size;                 // box
  Vector2 offset;               // box, circle
  float radius = 0;             // circle
  std::vector<Vector2> points;  // polygon (closed, may be concave), edge (open chain)
  bool isTrigger = false;
};

// Where map collision meets physics: the map loader only describes shapes and asks for layers by
// name, so it can be tested without a physics world.
class ShapeFactory {
 public:
  virtual ~ShapeFactory() = default;
  // The physics layer of a name, or -1 when there is none.
  virtual int LayerIndex(std::string_view name) const = 0;
  // Empty text on success, else what was wrong with the shape.
  virtual std::string AddCollider(GameObject& object, const ShapeSpec& shape) = 0;
};

}  // namespace engine::assets
