/*
 * Removes its object on a server without a client; a host, being both, keeps it.
 */
#include "game/core/PlayerMinimapPointModule.h"

#include "engine/core/Engine.h"
#include "engine/net/SideGuards.h"

namespace game {

void PlayerMinimapPointModule::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this))
    engine().Destroy(gameObject());
}

}  // namespace game
