#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine::ui {

// Something the event system asks what lies under a screen point: the interface's canvases, the
// world through physics. Registered with EventSystem::AddRaycaster while it lives.
class Raycaster {
 public:
  virtual ~Raycaster() = default;
  // Appends the hits at the point (screen pixels, lower-left origin), in any order.
  virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) const = 0;
};

}  // namespace engine::ui
