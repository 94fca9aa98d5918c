#include "game/economy/PlayerServiceComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerOfflineTrainingModule.h"
#include "game/economy/PlayerPetModule.h"
#include "game/economy/PlayerPremiumModule.h"

namespace game {
namespace {

template <typename T>
void Register(const std::string& name) {
  engine::ComponentRegistry::Global().Register<T>(name);
  engine::net::RegisterNetworkBehaviour<T>(name);
}

}  // namespace

void RegisterEconomyServiceComponents() {
  Register<PlayerPremiumModule>("PlayerPremiumModule");
  Register<PlayerOfflineTrainingModule>("PlayerOfflineTrainingModule");
  Register<PlayerMarketModule>("PlayerMarketModule");
  Register<PlayerPetModule>("PlayerPetModule");
}

}  // namespace game
