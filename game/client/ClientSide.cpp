/*
 * Tells a dedicated server from a host, which runs a client too.
 */
#include "game/client/ClientSide.h"

#include "engine/net/SideGuards.h"

namespace game {

bool OnDedicatedServer(const engine::Component& component) {
  return engine::net::ServerActive(component) && !engine::net::ClientActive(component);
}

}  // namespace game
