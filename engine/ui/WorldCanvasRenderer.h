#pragma once
#include "engine/render/Renderer.h"

namespace engine::ui {

// Draws a world-space canvas with the world's renderers, in each camera that sees it. Added by
// the canvas when it is put in world space.
class WorldCanvasRenderer final : public render::Renderer {
 public:
  void Draw(const render::CameraView& view) override;
};

}  // namespace engine::ui
