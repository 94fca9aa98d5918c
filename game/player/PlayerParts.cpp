/*
 * Keeps one ordered list of the player's component classes and derives everything else from it:
 * their registration, the components on the player template, and the loading and saving of the
 * character's record. Each entry pairs a class name with an optional accessor that finds the
 * record part on a given object. The list is built on first use, and the load, save and template
 * functions all walk it through that same accessor, so a class added to the list takes part in all
 * of them.
 */
#include "game/player/PlayerParts.h"

#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerDetectorModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerOfflineTrainingModule.h"
#include "game/economy/PlayerPetModule.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "game/social/PlayerChatModule.h"
#include "game/social/PlayerGuildModule.h"
#include "game/social/PlayerVipListModule.h"
#include "game/world/BeaconModule.h"
#include "game/world/NavigatorModule.h"
#include "game/world/PlayerLightModule.h"

namespace game {

template <typename T>
void PlayerParts::Add(std::string type) {
  engine::net::RegisterNetworkComponent<T>(type);
  PlayerRecordPart* (*part)(const engine::GameObject&) = nullptr;
  // Decided at compile time, because for a class not derived from PlayerRecordPart the conversion
  // in the return would not compile. The lambda captures nothing, so it converts to the plain
  // function pointer; for other classes the pointer stays null, and loading and saving pass the
  // entry over.
  if constexpr (std::is_base_of_v<PlayerRecordPart, T>)
    part = [](const engine::GameObject& object) -> PlayerRecordPart* {
      return object.GetComponent<T>();
    };
  // The name is moved only now, after the registration above has used it.
  entries_.push_back({std::move(type), part});
}

namespace {

// The one list of the player's components, in the fill order of the login road.
void RegisterPlayerParts(PlayerParts& parts) {
  parts.Add<PlayerModule>("PlayerModule");
  parts.Add<PlayerOfflineTrainingModule>("PlayerOfflineTrainingModule");
  parts.Add<PlayerCombatModule>("PlayerCombatModule");
  parts.Add<PlayerChatModule>("PlayerChatModule");
  parts.Add<PlayerGuildModule>("PlayerGuildModule");
  parts.Add<PlayerPremiumModule>("PlayerPremiumModule");
  parts.Add<PlayerAttributeModule>("PlayerAttributeModule");
  parts.Add<PlayerChestModule>("PlayerChestModule");
  parts.Add<PlayerSigilModule>("PlayerSigilModule");
  parts.Add<PlayerPvPModule>("PlayerPvPModule");
  parts.Add<PlayerTitleModule>("PlayerTitleModule");
  parts.Add<PlayerHuntingModule>("PlayerHuntingModule");
  parts.Add<PlayerQuestModule>("PlayerQuestModule");
  parts.Add<PlayerWardrobeModule>("PlayerWardrobeModule");
  parts.Add<PlayerStatsModule>("PlayerStatsModule");
  parts.Add<PlayerInventoryModule>("PlayerInventoryModule");
  parts.Add<PlayerStorageModule>("PlayerStorageModule");
  parts.Add<PlayerVipListModule>("PlayerVipListModule");
  // After the player component, whose connection address it replaces for an offline market.
  parts.Add<PlayerMarketModule>("PlayerMarketModule");
  parts.Add<PlayerMapModule>("PlayerMapModule");
  parts.Add<PlayerMovementModule>("PlayerMovementModule");
  parts.Add<ConditionModule>("ConditionModule");
  parts.Add<PlayerPetModule>("PlayerPetModule");
  parts.Add<PlayerDetectorModule>("PlayerDetectorModule");
  parts.Add<PlayerLightModule>("PlayerLightModule");
  parts.Add<PlayerAbilityModule>("PlayerAbilityModule");
}

}  // namespace

const PlayerParts& PlayerParts::All() {
  // A function-local static is initialised once, at the first call, even when several threads
  // arrive together. Since Add also registers each class, this first call is what registers the
  // player's components, and it has to come before a player is instantiated from its template.
  static const PlayerParts parts = [] {
    PlayerParts built;
    RegisterPlayerParts(built);
    return built;
  }();
  return parts;
}

// Not all or nothing: the parts before the failing one keep what they have loaded. The caller must
// discard the object on false, as the login does by destroying it.
bool LoadPlayerParts(engine::GameObject& player, const ApiLoadPlayerResult& loaded,
                     const LoadContext& at, std::string& error) {
  for (const PlayerParts::Entry& entry : PlayerParts::All().entries()) {
    if (!entry.part) continue;
    PlayerRecordPart* part = entry.part(player);
    if (!part) {
      error = "the player object lacks its " + entry.type;
      return false;
    }
    if (!part->LoadFrom(loaded, at, error)) return false;
  }
  return true;
}

void SavePlayerParts(const engine::GameObject& player, ApiSavePlayerResource& record) {
  for (const PlayerParts::Entry& entry : PlayerParts::All().entries()) {
    if (!entry.part) continue;
    // A missing part is skipped here, where loading would fail, so its share of the record stays
    // as the caller passed it in.
    if (const PlayerRecordPart* part = entry.part(player)) part->SaveTo(record);
  }
}

namespace {
// Gives the character's circle collider a diameter of 0.5.
constexpr double kPlayerRadius = 0.25;
}  // namespace

// Only describes the object; the components come into being when the template is instantiated.
// Names outside the parts list, such as TargetClickModule, are registered by
// RegisterGameComponents, which therefore has to run first.
engine::ObjectTemplate MakePlayerTemplate(const std::string& name) {
  engine::ObjectTemplate player;
  player.name = name;
  player.tag = "Player";
  player.components.push_back({"NetworkIdentity", {}});
  for (const PlayerParts::Entry& entry : PlayerParts::All().entries())
    player.components.push_back({entry.type, {}});
  player.components.push_back({"NetworkTransform", {}});
  // A plain server check, after the synchronisation whose moves it checks.
  player.components.push_back({"PlayerMovementValidatorModule", {}});
  // A body on the "Player" layer, so that the world's trigger areas (zones, markets, quest
  // places, teleports) see the character.
  player.components.push_back({"Rigidbody2D", {{"freezeRotation", true}}});
  player.components.push_back({"CircleCollider2D", {{"radius", kPlayerRadius}}});
  player.components.push_back({"TargetClickModule", {}});
  // Tap to move and following the target: the owning client finds the paths.
  player.components.push_back({"BeaconModule", {}});
  player.components.push_back(
      {"NavigatorModule",
       {{"manualControl", true},
        {"movementType", static_cast<int64_t>(game::MovementType::Physics)}}});
  // Relies on the components listed above being on the object already. The layer is set first, so
  // that it applies even when the navigator or the beacon is absent and the rest is left out.
  player.build = [](engine::GameObject& object) {
    const auto& layers = engine::physics::PhysicsWorld::Of(object.engine()).layers();
    const int layer = layers.NameToLayer("Player");
    // A negative number means that no layer has this name; the object then keeps the layer it has.
    if (layer >= 0) object.SetLayer(layer);
    auto* navigator = object.GetComponent<NavigatorModule>();
    auto* beacon = object.GetComponent<BeaconModule>();
    if (!navigator || !beacon) return;
    // Each wall layer that exists adds its bit to the beacon's mask, keeping the bits already
    // there. With layers 8 and 10 that is 256 | 1024 = 1280. An unknown layer has to be skipped,
    // since shifting by a negative number is undefined.
    for (const char* wall : {"FullCollision", "PathCollision"})
      if (const int bit = layers.NameToLayer(wall); bit >= 0) beacon->obstacleMask |= 1 << bit;
    // The server never walks a player along a path: neither is kept there.
    if (engine::net::ServerActive(*navigator)) {
      object.engine().Destroy(*navigator);
      object.engine().Destroy(*beacon);
    }
  };
  return player;
}

}  // namespace game
