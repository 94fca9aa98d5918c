/*
 * Binds four player service components to the names the player template uses; each name is plain
 * text, so renaming a class does not change it and the two must be kept in step.
 */
#include "game/economy/PlayerServiceComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerOfflineTrainingModule.h"
#include "game/economy/PlayerPetModule.h"
#include "game/economy/PlayerPremiumModule.h"

namespace game {
void RegisterEconomyServiceComponents() {
  engine::net::RegisterNetworkComponent<PlayerPremiumModule>("PlayerPremiumModule");
  engine::net::RegisterNetworkComponent<PlayerOfflineTrainingModule>("PlayerOfflineTrainingModule");
  engine::net::RegisterNetworkComponent<PlayerMarketModule>("PlayerMarketModule");
  engine::net::RegisterNetworkComponent<PlayerPetModule>("PlayerPetModule");
}

}  // namespace game
