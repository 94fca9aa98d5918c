/*
 * Keeps a singleton hint panel that is filled before it is activated. A rejected instance takes
 * its whole object with it.
 */
#include "game/hud/HintModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"

namespace game {

void HintModule::Awake() {
  if (GameSettings::Runtime(engine()).IsMobile || engine().FindSingleton<HintModule>()) {
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<HintModule>(this);
}

void HintModule::OnDestroy() {
  // A rejected hint never set registered_, so it can't clear the entry of the one in use.
  if (registered_) engine().SetSingleton<HintModule>(nullptr);
}

void HintModule::ShowHint(std::string_view text) {
  if (!target) return;
  if (hintLabel) hintLabel->SetText(text);
  target->SetActive(true);
}

void HintModule::HideHint() {
  if (target) target->SetActive(false);
}

}  // namespace game
