#pragma once

namespace engine {
class Engine;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class HudPlatformSwitcherModule;

// The skeleton of the designed HUD: under a canvas, "HUD" holds the desktop layout
// ("HUD/Desktop": toast, message box, text and quantity popups, revive popup, tooltip, hint
// line), the mobile one ("HUD/Mobile": the same without the tooltip and the hint line, which are
// desktop only)
// and "HUD/References" with the map change's "FadeIn", "FadeOut" and "Background". Both layouts
// are built inactive; the HUD's switcher keeps the one of this platform as it wakes.
namespace hud_screens {

// The canvas the HUD lives on: tagged "HUD_Canvas", with its scaler.
engine::ui::RectTransform& CreateHudCanvas(engine::Engine& engine);
// Builds the HUD under the canvas (which carries the scaler) and wakes it.
HudPlatformSwitcherModule& BuildHud(engine::ui::RectTransform& canvas);

}  // namespace hud_screens
}  // namespace game
