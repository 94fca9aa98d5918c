#include "game/hud/TooltipPlacement.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace game {

TooltipPlacement TooltipPlacement::For(engine::Vector2 screen, engine::Vector2 panel,
                                       engine::Vector2 screenPixels) {
  TooltipPlacement placed;
  placed.right = screenPixels.x - screen.x >= panel.x;
  placed.above = screenPixels.y - screen.y >= panel.y;
  float left = placed.right ? screen.x + Gap : screen.x - Gap - panel.x;
  float bottom = placed.above ? screen.y + Gap : screen.y - Gap - panel.y;
  // On the screen, the top-left corner first when the panel is larger than the screen.
  left = std::max(0.0f, std::min(left, screenPixels.x - panel.x));
  bottom = std::min(screenPixels.y - panel.y, std::max(bottom, 0.0f));
  if (panel.y > screenPixels.y) bottom = screenPixels.y - panel.y;
  placed.onScreen = {left, bottom, panel.x, panel.y};
  return placed;
}

bool TooltipPlacement::Apply(engine::ui::RectTransform& panel, engine::Vector2 screen,
                             engine::Vector2 screenPixels) {
  engine::ui::RectTransform* parent = panel.parentRect();
  if (!parent) return false;
  // The panel's size in pixels from its parent's scale, read afresh: a panel just shown may not
  // have been laid out at this scale yet.
  engine::Vector2 origin, unit;
  if (!parent->ScreenPointToLocalPoint({0, 0}, origin) ||
      !parent->ScreenPointToLocalPoint({1, 1}, unit) || unit.x == origin.x ||
      unit.y == origin.y) {
    return false;
  }
  const engine::Vector2 size = panel.sizeDelta();
  const engine::Vector2 pixels{size.x / (unit.x - origin.x), size.y / (unit.y - origin.y)};
  const TooltipPlacement placed = For(screen, pixels, screenPixels);
  const engine::Vector2 pivot{placed.right ? 0.0f : 1.0f, placed.above ? 0.0f : 1.0f};
  const engine::Vector2 pivotOnScreen{placed.onScreen.x + pivot.x * pixels.x,
                                      placed.onScreen.y + pivot.y * pixels.y};
  engine::Vector2 local;
  if (!parent->ScreenPointToLocalPoint(pivotOnScreen, local)) return false;
  const engine::Rect area = parent->rect();
  panel.SetAnchors({0, 0}, {0, 0});  // the size is then the size delta
  panel.SetPivot(pivot);
  panel.SetAnchoredPosition({local.x - area.x, local.y - area.y});
  return true;
}

}  // namespace game
