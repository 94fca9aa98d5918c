#pragma once
#include "engine/ui/events/Raycaster.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// The interface's own raycaster, kept by the event system: every graphic of the screen canvases
// that is a raycast target, contains the point, is not clipped away there by a mask and whose
// CanvasGroups let raycasts through. Canvases lay out first when something changed, so that a
// window built this frame is already hit where it will be drawn.
class GraphicRaycaster final : public Raycaster {
 public:
  explicit GraphicRaycaster(Engine& engine) : engine_(engine) {}
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) const override;

 private:
  Engine& engine_;
};

}  // namespace engine::ui
