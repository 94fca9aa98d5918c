/*
 * Makes component types known to the global registry under text names, and describes the player
 * object as a list of such names. Registration has to come before anything that resolves those
 * names.
 */
#include "game/core/GameComponents.h"

#include <mutex>

#include "engine/assets/TileLayer.h"
#include "engine/net/NetComponents.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/combat/PlayerComponents.h"
#include "game/core/ClientModule.h"
#include "game/core/PlayerComponents.h"
#include "game/core/ServerModule.h"
#include "game/core/SideRootModules.h"
#include "game/economy/PlayerComponents.h"
#include "game/economy/PlayerServiceComponents.h"
#include "game/social/PlayerComponents.h"

namespace game {

void RegisterGameComponents() {
  static std::once_flag once;
  // Repeated or simultaneous calls register once, and later callers wait until a running
  // registration has finished. If a step throws, the flag stays unset and the next call starts
  // again from the first line.
  std::call_once(once, [] {
    engine::physics::RegisterPhysicsComponents();
    engine::net::RegisterNetComponents();
    engine::net::RegisterAsioTransport();
    engine::assets::TileLayer::Register(engine::ComponentRegistry::Global());
    RegisterCorePlayerComponents();
    RegisterCombatPlayerComponents();
    RegisterEconomyPlayerComponents();
    RegisterEconomyServiceComponents();
    RegisterSocialPlayerComponents();
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<ServerModule>("ServerModule");
    registry.Register<ClientModule>("ClientModule");
    registry.Register<ServerRootModule>("ServerRootModule");
    registry.Register<ClientRootModule>("ClientRootModule");
  });
}

// Builds only a description; no object or component is created here.
engine::ObjectTemplate MakePlayerTemplate(const std::string& name) {
  engine::ObjectTemplate player;
  player.name = name;
  player.tag = "Player";
  // Components are named by text, so the compiler does not catch a misspelling: each entry must
  // match a registered name exactly. The template keeps the order of this list, and each entry is
  // added with an empty second field.
  for (const char* type :
       {"NetworkIdentity",      "PlayerModule",          "PlayerStatsModule",
        "PlayerMapModule",      "PlayerAttributeModule", "PlayerCombatModule",
        "PlayerPvPModule",      "ConditionModule",       "PlayerInventoryModule",
        "PlayerStorageModule",  "PlayerChestModule",     "PlayerSigilModule",
        "PlayerTitleModule",    "PlayerHuntingModule",   "PlayerQuestModule",
        "PlayerWardrobeModule", "PlayerPremiumModule",   "PlayerOfflineTrainingModule",
        "PlayerMarketModule",   "PlayerPetModule",       "PlayerChatModule",
        "PlayerGuildModule",    "PlayerVipListModule",   "NetworkTransform"})
    player.components.push_back({type, {}});
  return player;
}

}  // namespace game
