/*
 * Walks the draw lists of the enabled screen-space canvases and appends a hit for each graphic
 * that can take the pointer at the point. Entries already in the vector stay, so several
 * raycasters can fill the same one.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& hits) const {
  auto* system = engine_.FindSubsystem<UiSystem>();
  if (!system) return;
  int depth = 0;  // across canvases in drawing order, so that a later canvas is above
  for (Canvas* canvas : system->canvases()) {
    if (canvas->renderMode() != RenderMode::ScreenSpace || !canvas->isActiveAndEnabled()) continue;
    canvas->Refresh();
    for (const Canvas::DrawItem& item : canvas->drawList()) {
      // Counted before the filters, so skipped items still use up a number: with three items in
      // the first canvas, the second canvas's first item gets depth 4 even if none of the three
      // was hit.
      ++depth;
      Graphic* graphic = item.graphic;
      if (!graphic || !graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
      const RectTransform& rect = graphic->rectTransform();
      if (!rect.ContainsScreenPoint(screenPoint) || !IsVisibleThroughMasks(rect, screenPoint) ||
          !CanvasGroup::AllowsRaycasts(graphic->gameObject()))
        continue;
      RaycastResult& hit = hits.emplace_back();
      hit.gameObject = &graphic->gameObject();
      hit.module = this;
      hit.interface = true;
      hit.sortingOrder = canvas->sortingOrder();
      hit.depth = depth;
      hit.screenPosition = screenPoint;
    }
  }
}

}  // namespace engine::ui
