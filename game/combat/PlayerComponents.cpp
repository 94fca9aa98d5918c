#include "game/combat/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"

namespace game {

namespace {

template <typename T>
void Register(const char* name) {
  engine::ComponentRegistry::Global().Register<T>(name);
  engine::net::RegisterNetworkBehaviour<T>(name);
}

}  // namespace

void RegisterCombatPlayerComponents() {
  Register<PlayerAttributeModule>("PlayerAttributeModule");
  Register<PlayerCombatModule>("PlayerCombatModule");
  Register<PlayerPvPModule>("PlayerPvPModule");
  Register<ConditionModule>("ConditionModule");
}

}  // namespace game
