/*
 * Builds the HUD on a fresh canvas and, in a second call, opens sample popups, a hint and a
 * tooltip on it. Each piece is looked up first and skipped when the HUD at hand has none, so the
 * same code serves both layouts.
 */
#include "app/KitGallery.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/GenericTooltipModule.h"
#include "game/hud/HintModule.h"
#include "game/hud/HudScreens.h"
#include "game/hud/QuantityConfirmationPopupModule.h"
#include "game/hud/ToastPopupModule.h"

namespace app {

void BuildKitGallery(engine::Engine& engine) {
  game::hud_screens::BuildHud(game::hud_screens::CreateHudCanvas(engine));
}

void OpenKitPieces(engine::Engine& engine) {
  if (auto* toast = engine.FindObjectOfType<game::ToastPopupModule>(true)) {
    toast->ShowSuccessPopup("Your character was saved", 0);
  }
  if (auto* quantity = engine.FindSingleton<game::QuantityConfirmationPopupModule>()) {
    quantity->Show("How many arrows?", 250, 40, 0, [](int32_t) {});
  }
  // Desktop only: the hover tooltip and the hint line.
  if (auto* hint = engine.FindSingleton<game::HintModule>()) hint->ShowHint("Press F to collect");
  if (auto* tooltip = engine.FindSingleton<game::GenericTooltipModule>()) {
    // Placed by fractions of the screen, so the spot follows the window size: 1920 x 1080 gives
    // (1632, 864).
    const engine::Vector2 screen = engine::ui::UiSystem::Of(engine).screenSize();
    tooltip->Show({screen.x * 0.85f, screen.y * 0.8f}, "Opens the inventory [I]");
  }
}

}  // namespace app
