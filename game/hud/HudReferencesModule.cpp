/*
 * Claims the singleton on waking or destroys its whole object. Only the holder that registered
 * clears the entry, so a rejected one leaves it intact.
 */
#include "game/hud/HudReferencesModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/client/ClientSide.h"

namespace game {

void HudReferencesModule::Awake() {
  if (OnDedicatedServer(*this) || engine().FindSingleton<HudReferencesModule>()) {
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<HudReferencesModule>(this);
}

void HudReferencesModule::OnDestroy() {
  if (registered_) engine().SetSingleton<HudReferencesModule>(nullptr);
}

}  // namespace game
