#include "game/core/SideRootModules.h"

#include "engine/core/Engine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace game {

// The side is known when the root is made: a later change of side does not revisit it.
void ServerRootModule::Awake() {
  auto* client = engine::net::NetworkClient::Find(engine());
  if (client && (client->isConnecting() || client->isConnected())) engine().Destroy(gameObject());
}

void ClientRootModule::Awake() {
  auto* server = engine::net::NetworkServer::Find(engine());
  if (server && server->active()) engine().Destroy(gameObject());
}

}  // namespace game
