#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/ui/events/Raycaster.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// Makes world objects clickable: the screen point becomes a world point through the camera's
// conversion (supplied by the client, which owns the cameras) and every collider there is a hit,
// so that a component with pointer handlers on the collider's object takes the events.
class PhysicsRaycaster2D final : public Raycaster {
 public:
  // Screen pixels (lower-left origin) to world units; nothing when the point shows no world.
  using ScreenToWorld = std::function<std::optional<Vector2>(Vector2)>;

  PhysicsRaycaster2D(Engine& engine, ScreenToWorld screenToWorld, int32_t layerMask = -1);
  ~PhysicsRaycaster2D() override;
  PhysicsRaycaster2D(const PhysicsRaycaster2D&) = delete;
  PhysicsRaycaster2D& operator=(const PhysicsRaycaster2D&) = delete;

  int32_t layerMask;

  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) const override;

 private:
  Engine& engine_;
  ScreenToWorld screenToWorld_;
};

}  // namespace engine::ui
