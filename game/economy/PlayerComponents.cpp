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

namespace {

template <typename T>
void Register(std::string_view name) {
  engine::ComponentRegistry::Global().Register<T>(std::string(name));
  engine::net::RegisterNetworkBehaviour<T>(name);
}

}  // namespace

void RegisterEconomyPlayerComponents() {
  Register<PlayerInventoryModule>("PlayerInventoryModule");
  Register<PlayerStorageModule>("PlayerStorageModule");
  Register<PlayerChestModule>("PlayerChestModule");
  Register<PlayerSigilModule>("PlayerSigilModule");
  Register<PlayerTitleModule>("PlayerTitleModule");
  Register<PlayerHuntingModule>("PlayerHuntingModule");
  Register<PlayerQuestModule>("PlayerQuestModule");
  Register<PlayerWardrobeModule>("PlayerWardrobeModule");
}

}  // namespace game
