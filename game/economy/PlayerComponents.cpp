/*
 * Enters the player's economy modules into the network component registry, each as a class paired
 * with a string name. It keeps no state of its own.
 */
#include "game/economy/PlayerComponents.h"

#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/economy/PlayerWardrobeModule.h"

namespace game {

// The class and its name are separate arguments, so both have to be changed together when a module
// is renamed. A module added to this group needs its header included above and a line of its own
// here.
void RegisterEconomyPlayerComponents() {
  engine::net::RegisterNetworkComponent<PlayerInventoryModule>("PlayerInventoryModule");
  engine::net::RegisterNetworkComponent<PlayerStorageModule>("PlayerStorageModule");
  engine::net::RegisterNetworkComponent<PlayerChestModule>("PlayerChestModule");
  engine::net::RegisterNetworkComponent<PlayerSigilModule>("PlayerSigilModule");
  engine::net::RegisterNetworkComponent<PlayerTitleModule>("PlayerTitleModule");
  engine::net::RegisterNetworkComponent<PlayerHuntingModule>("PlayerHuntingModule");
  engine::net::RegisterNetworkComponent<PlayerQuestModule>("PlayerQuestModule");
  engine::net::RegisterNetworkComponent<PlayerWardrobeModule>("PlayerWardrobeModule");
}

}  // namespace game
