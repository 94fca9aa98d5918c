/*
 * Forwards the component's enable and disable callbacks to two events, except on a dedicated
 * server.
 */
#include "game/hud/WindowModule.h"

#include "game/client/ClientSide.h"

namespace game {

void WindowModule::OnEnable() {
  if (!OnDedicatedServer(*this)) onEnabled.Invoke();
}

void WindowModule::OnDisable() {
  if (!OnDedicatedServer(*this)) onDisabled.Invoke();
}

}  // namespace game
