/*
 * Enters the attribute, combat, PvP and condition components in the engine's network component
 * registry, each under a text name equal to its class name.
 */
#include "game/combat/PlayerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"

namespace game {

void RegisterCombatPlayerComponents() {
  // The name is a separate literal, so renaming a class does not change it.
  engine::net::RegisterNetworkComponent<PlayerAttributeModule>("PlayerAttributeModule");
  engine::net::RegisterNetworkComponent<PlayerCombatModule>("PlayerCombatModule");
  engine::net::RegisterNetworkComponent<PlayerPvPModule>("PlayerPvPModule");
  engine::net::RegisterNetworkComponent<ConditionModule>("ConditionModule");
}

}  // namespace game
