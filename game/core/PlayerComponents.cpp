/*
 * Binds four component classes to the class-name strings they are registered under. Three go
 * through the network registration, while NetworkModule goes straight into the engine's global
 * component registry.
 */
#include "game/core/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"

namespace game {

void RegisterCorePlayerComponents() {
  engine::net::RegisterNetworkComponent<PlayerModule>("PlayerModule");
  engine::net::RegisterNetworkComponent<PlayerStatsModule>("PlayerStatsModule");
  engine::net::RegisterNetworkComponent<PlayerMapModule>("PlayerMapModule");
  engine::ComponentRegistry::Global().Register<NetworkModule>("NetworkModule");
}

}  // namespace game
