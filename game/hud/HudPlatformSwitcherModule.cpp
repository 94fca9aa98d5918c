/*
 * Settles once, as the HUD wakes, which of two layouts lives: the reference resolution is set
 * first, then the unwanted layout is destroyed and the kept one activated. Start then has the
 * preferences applied. A dedicated server skips both steps and leaves the layouts as they were
 * built.
 */
#include "game/hud/HudPlatformSwitcherModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/client/ClientSide.h"
#include "game/core/GameSettings.h"
#include "game/core/IPreferencesApplier.h"

namespace game {

void HudPlatformSwitcherModule::UpdateReferenceResolution(float x, float y) {
  if (canvasScaler) canvasScaler->SetReferenceResolution({x, y});
}

void HudPlatformSwitcherModule::Awake() {
  if (OnDedicatedServer(*this)) return;
  const auto& settings = GameSettings::Runtime(engine());
  const bool mobile = settings.IsMobile;
  const engine::Vector2 reference = mobile ? settings.MobileScreenSize : settings.DesktopScreenSize;
  UpdateReferenceResolution(reference.x, reference.y);
  engine::GameObject* kept = mobile ? mobileCanvasObject : desktopCanvasObject;
  engine::GameObject* other = mobile ? desktopCanvasObject : mobileCanvasObject;
  // Gone, not hidden: the other layout's windows would otherwise answer lookups by class.
  if (other) {
    other->SetActive(false);
    engine().Destroy(*other);
  }
  // Last, so the kept layout's parts wake with the resolution already set.
  if (kept) kept->SetActive(true);
}

void HudPlatformSwitcherModule::Start() {
  if (OnDedicatedServer(*this)) return;
  if (auto* preferences = engine().FindSingleton<IPreferencesApplier>()) {
    preferences->UpdateEverything();
  }
}

}  // namespace game
