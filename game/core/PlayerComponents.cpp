#include "game/core/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"

namespace game {

namespace {

template <typename T>
void Register(const char* name) {
  engine::ComponentRegistry::Global().Register<T>(name);
  engine::net::RegisterNetworkBehaviour<T>(name);
}

}  // namespace

void RegisterCorePlayerComponents() {
  Register<PlayerModule>("PlayerModule");
  Register<PlayerStatsModule>("PlayerStatsModule");
  Register<PlayerMapModule>("PlayerMapModule");
  engine::ComponentRegistry::Global().Register<NetworkModule>("NetworkModule");
}

}  // namespace game
