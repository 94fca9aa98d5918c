#pragma once
#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Where a tooltip panel goes for a pointer at `screen` (pixels, y up): beside the pointer, 5
// pixels off, growing away from the nearer screen edges, and kept on the screen. Everything is
// compared in screen pixels, whatever the canvas's scale, so it holds at every HUD size.
struct TooltipPlacement final {
  static constexpr float Gap = 5;
  bool right = true;  // the panel lies right of the pointer
  bool above = true;
  engine::Rect onScreen;  // the panel's rectangle in screen pixels

  static TooltipPlacement For(engine::Vector2 screen, engine::Vector2 panelPixels,
                              engine::Vector2 screenPixels);
  // Places the panel (its parent a rectangle of a screen canvas); false when it is none.
  static bool Apply(engine::ui::RectTransform& panel, engine::Vector2 screen,
                    engine::Vector2 screenPixels);
};

}  // namespace game
