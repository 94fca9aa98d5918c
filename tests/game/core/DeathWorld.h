/*
 * Builds the world in which tests let a player die and look at the consequences. DeathWorld
 * registers the components, makes a player template with RecordingInventory as its inventory,
 * joins two clients to one server and brings both players to level 1 with full health. A test then
 * sets level, experience, premium time or worn amulets, calls Kill and reads the victim's stats
 * and what the inventory recorded. TestPet and TestMonster serve the cases in which a creature
 * deals or takes the hits.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/IOwnedCreature.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/WireRecords.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/player/GameComponents.h"
#include "game/social/PlayerChatModule.h"
#include "game/social/PlayerGuildModule.h"
#include "tests/engine/net/JoinedWorld.h"

namespace testing_support {

// An inventory that keeps entries and remembers what death asked of it: the drop chances and
// the unequip requests. The amulets are its only equipment.
class RecordingInventory final : public engine::Component, public game::IPlayerInventory {
 public:
  // Entries are never merged: giving the same item twice leaves two entries, which Count adds up.
  std::vector<game::PlayerInventoryItem> items;
  std::vector<float> dropChances;
  int unequipRequests = 0;

  // The entry counts as equipment only if the item is one of the amulets in amulets_; GetEquipment
  // passes over anything else that is worn.
  void Wear(game::ItemIdentifier amulet) {
    items.push_back({.ItemId = amulet, .Quantity = 1, .Equipped = true});
  }
  void Give(game::ItemIdentifier item, int32_t quantity) {
    items.push_back({.ItemId = item, .Quantity = quantity});
  }
  // Sums over all entries of the item, worn ones included, so entries of 3 and 4 give 7.
  int32_t Count(game::ItemIdentifier item) const {
    int32_t n = 0;
    for (const auto& entry : items)
      if (entry.ItemId == item) n += entry.Quantity;
    return n;
  }

  // Never full and never refuses. Star rank and the other arguments are dropped, so entries added
  // here are told apart by item and quantity alone.
  bool AddToInventory(game::ItemIdentifier itemId, game::StarRankIdentifier, int32_t, int64_t,
                      int32_t quantity, bool) override {
    Give(itemId, quantity);
    return true;
  }
  // at() throws on an index outside the list instead of writing past its end.
  void EquipFromIndexOnServer(int32_t index) override { items.at(index).Equipped = true; }
  int32_t ItemCount() const override { return static_cast<int32_t>(items.size()); }
  bool RemoveFromInventory(game::ItemIdentifier itemId, int32_t quantity, game::StarRankIdentifier,
                           int32_t, int64_t) override {
    // The total is checked before anything is taken, so a refused removal leaves every entry as it
    // was.
    if (Count(itemId) < quantity) return false;
    for (auto& entry : items)
      if (entry.ItemId == itemId) {
        // Takes from the entries front to back until the amount is met. Removing 5 from entries of
        // 3 and 4 takes 3, then 2, and leaves 0 and 2; after that min gives 0 for the remaining
        // entries.
        const int32_t taken = std::min(quantity, entry.Quantity);
        entry.Quantity -= taken;
        quantity -= taken;
      }
    // Emptied entries go only after the loop, since erasing inside it would invalidate its
    // iterators.
    std::erase_if(items, [](const auto& entry) { return entry.Quantity == 0; });
    return true;
  }
  int64_t GetQuantity(game::ItemIdentifier itemId, game::StarRankIdentifier, int32_t,
                      int64_t) const override {
    return Count(itemId);
  }
  // Answers for the neck slot alone and gives null for every other one. The pointer leads into
  // amulets_, not into items, so it stays valid when entries are added or removed.
  const game::Equipment* GetEquipment(game::EquipmentSlot slot) const override {
    for (const auto& entry : items) {
      auto found = amulets_.find(entry.ItemId);
      if (entry.Equipped && found != amulets_.end() && slot == game::EquipmentSlot::Neck)
        return &found->second;
    }
    return nullptr;
  }
  // Returns a copy, and a default entry when the item is not worn; changing the result does not
  // change the inventory.
  game::PlayerInventoryItem GetEquippedItem(game::ItemIdentifier itemId) const override {
    for (const auto& entry : items)
      if (entry.Equipped && entry.ItemId == itemId) return entry;
    return {};
  }
  // Compares whole entries, not just the item, and removes every entry equal to the given one.
  // Returns false if there was none.
  bool RemoveEntry(const game::PlayerInventoryItem& entry) override {
    return std::erase(items, entry) > 0;
  }
  void UnequipItemsThatAreTooStrongForPlayer() override { ++unequipRequests; }
  void DropItems(float chance) override { dropChances.push_back(chance); }

 private:
  static std::map<game::ItemIdentifier, game::Equipment> MakeAmulets() {
    std::map<game::ItemIdentifier, game::Equipment> amulets;
    for (auto id : {game::ItemIdentifier::SacredAmulet, game::ItemIdentifier::BlessedAmulet,
                    game::ItemIdentifier::DivineAmulet}) {
      amulets[id].ItemId = id;
      amulets[id].EquipmentSlot = game::EquipmentSlot::Neck;
    }
    return amulets;
  }
  std::map<game::ItemIdentifier, game::Equipment> amulets_ = MakeAmulets();
};

// A pet stand-in: fights for its owner.
class TestPet final : public engine::Component, public game::IOwnedCreature {
 public:
  engine::Ref<engine::GameObject> owner;
  engine::GameObject* OwnerObject() const override { return owner.Get(); }
};

// A monster stand-in: takes hits, and the one whose hit kills it gains its experience as a
// monster kill.
class TestMonster final : public engine::Component {
 public:
  int32_t health = 10;
  int64_t experience = 100;

  // With 10 health, two hits of 6 leave 4 and then -2, and the second attacker is credited. A
  // third hit returns at once, so the experience is paid out a single time.
  void TakeDamage(engine::GameObject& attacker, int32_t damage) {
    if (health <= 0) return;
    health -= damage;
    if (health > 0) return;
    // The experience goes to whoever CreditedKiller names for the attacker. If that is null or has
    // no PlayerStatsModule, nobody gains anything.
    engine::GameObject* credited = game::CreditedKiller(&attacker);
    if (auto* stats = credited ? credited->GetComponent<game::PlayerStatsModule>() : nullptr)
      stats->GainExperience(experience, false);
  }
};

// Two players standing together on the server, each with a client: `victim` and `killer`, of a
// class whose maxima at level L are 150 + 10 L health, 150 + 5 L mana and 50 + 2 L stamina. The
// spot players respawn at stands at (40, 30).
struct DeathWorld {
  // Static because it runs while the member `world` is being initialized, before the constructor's
  // body. It registers the component types first, since the template refers to them by name.
  static engine::ObjectTemplate Template() {
    game::RegisterGameComponents();
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<RecordingInventory>("RecordingInventory");
    registry.Register<TestPet>("TestPet");
    registry.Register<TestMonster>("TestMonster");
    engine::ObjectTemplate player;
    player.name = "Player";
    player.tag = "Player";
    player.components = {
        {"NetworkIdentity", {}},     {"PlayerStatsModule", {}}, {"PlayerAttributeModule", {}},
        {"PlayerCombatModule", {}},  {"PlayerPvPModule", {}},   {"ConditionModule", {}},
        {"PlayerPremiumModule", {}}, {"PlayerGuildModule", {}}, {"PlayerQuestModule", {}},
        {"PlayerChatModule", {}},    {"RecordingInventory", {}}};
    return player;
  }

  DeathWorld() {
    engine::Engine::Scope scope(world.server.engine);
    // The protection after a respawn or revive comes from the content.
    world.server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
    spot.transform().SetPosition(engine::Vector3(40, 30, 0));
    spot.SetScene(JoinedWorld::kMap);
    for (engine::GameObject* p : {&victimObject, &killerObject}) {
      // The class and the level are set before the health, because MaxHealth depends on both: at
      // level 1 it is 150 + 10 = 160.
      p->GetComponent<game::PlayerAttributeModule>()->SetPlayerClass(&playerClass);
      auto& stats = *p->GetComponent<game::PlayerStatsModule>();
      stats.Level = 1;
      stats.Alive = true;
      stats.UpdateHealth(nullptr, stats.MaxHealth());
    }
  }

  // The victim's component on the server.
  template <typename T>
  T& Victim() {
    return *victimObject.GetComponent<T>();
  }
  template <typename T>
  T& Killer() {
    return *killerObject.GetComponent<T>();
  }
  game::PlayerStatsModule& stats() { return Victim<game::PlayerStatsModule>(); }
  RecordingInventory& inventory() { return Victim<RecordingInventory>(); }

  // Places the victim at a level with the total experience of that level (or the one given).
  void SetLevel(int32_t level, int64_t experience = -1) {
    // The level goes first because MaxHealth below reads it. An experience of 0 is a valid choice,
    // so the negative default is what selects the computed total.
    stats().Level = level;
    stats().Experience =
        experience >= 0 ? experience : game::PlayerStatsModule::CalculateExperienceToLevelUp(level);
    stats().UpdateHealth(nullptr, stats().MaxHealth());
  }
  // The end date lies whole days from now, three ahead or one past, so the time a test takes
  // cannot change the outcome.
  void SetPremium(engine::GameObject& player, bool premium) {
    player.GetComponent<game::PlayerPremiumModule>()->SetPremiumEndDate(
        engine::DateTime::UtcNow().AddDays(premium ? 3 : -1));
  }
  void Kill(engine::GameObject* killer = nullptr) {
    engine::Engine::Scope scope(world.server.engine);
    // Takes one point more than the current health, for example 161 of 160. Without a killer the
    // death is attributed to nobody.
    stats().SubtractFromHealth(killer, stats().Health.Value() + 1);
  }

  // Declared before `world` because the players keep a pointer to it: members are destroyed in
  // reverse order, so the class outlives them.
  game::PlayerClass playerClass = [] {
    game::PlayerClass c;
    c.HealthGainPerLevel = 10;
    c.ManaGainPerLevel = 5;
    c.StaminaGainPerLevel = 2;
    return c;
  }();
  // The order of these members is the order of setup: the server world, both clients, then each
  // player joining through its client. Every initializer uses members above it.
  JoinedWorld world{Template()};
  JoinedWorld::Client& victimClient = world.AddClient();
  JoinedWorld::Client& killerClient = world.AddClient();
  engine::GameObject& victimObject = world.Join(victimClient, {0, 0});
  engine::GameObject& killerObject = world.Join(killerClient, {1, 0});
  engine::GameObject& spot = world.server.engine.CreateObject("default_respawn_spot");
};

}  // namespace testing_support
