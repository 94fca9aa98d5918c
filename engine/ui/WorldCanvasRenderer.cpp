/*
 * Refreshes the world-space canvas on its own object and draws it through one camera's view,
 * sharing the UiSystem's drawing context with the screen canvases.
 */
#include "engine/ui/WorldCanvasRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void WorldCanvasRenderer::Draw(const render::CameraView& view) {
  auto* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled() || canvas->renderMode() != RenderMode::WorldSpace)
    return;
  canvas->Refresh();
  const float ppu = view.pixelsPerUnit;
  // Centres the view and flips y: at 100 pixels per unit in an 800 by 600 view centred on (2, 1),
  // the point (3, 2) lands on pixel (500, 200).
  const Affine2 worldToPixels{ppu,
                              0,
                              0,
                              -ppu,
                              static_cast<float>(view.width) * 0.5f - view.center.x * ppu,
                              static_cast<float>(view.height) * 0.5f + view.center.y * ppu};
  DrawContext& context = UiSystem::Of(engine()).drawContext(view.renderer);
  context.Begin(worldToPixels * canvas->canvasToWorld(), view.width, view.height);
  canvas->Draw(context);
  context.End();
}

}  // namespace engine::ui
