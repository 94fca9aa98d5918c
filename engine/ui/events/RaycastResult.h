#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Raycaster;

// One thing under a screen point. Interface hits sort above world hits; among interface hits a
// higher canvas sorting order, then a later drawing, is on top; among world hits the nearer.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  const Raycaster* module = nullptr;
  bool interface = false;  // an interface element (not a world object)
  int sortingOrder = 0;    // the canvas's
  int depth = 0;           // drawing order within the canvas: later is higher
  float distance = 0;      // world hits
  Vector2 screenPosition;
  Vector2 worldPosition;  // world hits: the point in world units

  bool valid() const { return gameObject != nullptr; }
};

// True when a is above b.
bool IsAbove(const RaycastResult& a, const RaycastResult& b);

}  // namespace engine::ui
