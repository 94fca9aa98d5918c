/*
 * Builds a networked combat world for tests: one server and a chosen number of clients, with
 * player objects whose party, guild, gear, ammunition and light answer with figures the test sets.
 * The constructor fills the content with a Fighter class and effects, Define adds abilities to it,
 * Start hands that content to the engines, and Join places a player through one of the clients
 * Start created. Calls have to come in that order, since Join indexes the client list that Start
 * fills. Of reads the server's component and Seen the client's copy, so a test can compare the two
 * sides. Each client's effects go to a recorder owned by the world.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/IPlayerParty.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/IEffectSpawner.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/player/GameComponents.h"
#include "tests/game/combat/CombatTestWorld.h"

namespace testing_support {

// The neighbours of an ability user that this layer does not build: party, guild, worn items,
// ammunition and light, all set by the test.
struct AbilityNeighbours final : engine::Component,
                                 game::IPlayerParty,
                                 game::IPlayerGuildCounts,
                                 game::IPlayerInventory,
                                 game::IPlayerAmmunition,
                                 game::IPlayerLight {
  int32_t partyId = 0;
  std::vector<engine::GameObject*> members;
  int32_t guildId = 0;
  std::map<game::EquipmentSlot, const game::Equipment*> worn;
  int32_t arrows = 0;
  // Stays at -1 until ResetTimer is called, so a test can tell "not reset" from a reset to 0
  // minutes.
  int32_t lightMinutes = -1;
  // Additions in call order. The counting methods do not read this list: after an addition,
  // ItemCount and GetQuantity still return 0.
  std::vector<std::pair<game::ItemIdentifier, int32_t>> added;

  int32_t CurrentPartyId() const override { return partyId; }
  std::vector<engine::GameObject*> PartyMembers() const override { return members; }
  // The same list as PartyMembers, with no filtering by distance or life; a test that wants a
  // member to be invalid has to leave it out of the list.
  std::vector<engine::GameObject*> ValidMembers() const override { return members; }
  int32_t CurrentGuildId() const override { return guildId; }
  void IncreaseGuildKills() override {}
  void IncreaseGuildDeaths() override {}
  bool AddToInventory(game::ItemIdentifier item, game::StarRankIdentifier, int32_t, int64_t,
                      int32_t quantity, bool) override {
    added.emplace_back(item, quantity);
    return true;
  }
  void EquipFromIndexOnServer(int32_t) override {}
  int32_t ItemCount() const override { return 0; }
  int64_t GetQuantity(game::ItemIdentifier, game::StarRankIdentifier, int32_t, int64_t) const override {
    return 0;
  }
  bool RemoveFromInventory(game::ItemIdentifier, int32_t, game::StarRankIdentifier, int32_t,
                           int64_t) override {
    return false;
  }
  // A slot without an entry gives nullptr. The pointers are borrowed, so the test keeps the
  // equipment alive while it is worn.
  const game::Equipment* GetEquipment(game::EquipmentSlot slot) const override {
    auto it = worn.find(slot);
    return it == worn.end() ? nullptr : it->second;
  }
  game::PlayerInventoryItem GetEquippedItem(game::ItemIdentifier) const override { return {}; }
  bool RemoveEntry(const game::PlayerInventoryItem&) override { return false; }
  void UnequipItemsThatAreTooStrongForPlayer() override {}
  void DropItems(float) override {}
  int32_t GetAmmoQuantity(game::EquipmentType) const override { return arrows; }
  // All or nothing, whatever the ammunition type: with 3 arrows a request for 5 returns false and
  // leaves 3, while a request for 2 returns true and leaves 1.
  bool ConsumeAmmo(game::EquipmentType, int32_t quantity) override {
    if (arrows < quantity) return false;
    arrows -= quantity;
    return true;
  }
  void ResetTimer(int32_t minutes) override { lightMinutes = minutes; }
};

// What a client plays: effect prefabs and floating texts, in order.
struct PlayedEffects final : game::IEffectSpawner {
  std::vector<std::string> effects;
  std::vector<std::string> texts;
  // The names are stored as strings of their own, so they can be read after the call that brought
  // them has ended.
  void SpawnEffect(const game::EffectSpawn& s) override { effects.emplace_back(s.Prefab); }
  void SpawnText(std::string_view, engine::Vector3, engine::Color, std::string_view text) override {
    texts.emplace_back(text);
  }
};

// Players made of the combat, ability and detector components, on a server and clients that
// share one content: a class knowing every ability the test adds. Each engine has its network
// manager, which hosts the delayed steps.
struct AbilityTestWorld {
  static engine::ObjectTemplate Template() {
    game::RegisterGameComponents();
    auto& registry = engine::ComponentRegistry::Global();
    // The registry is global to the process and outlives a single test, so each type is registered
    // only if an earlier world has not done it already.
    if (!registry.Find("TestCombatGear")) registry.Register<TestCombatGear>("TestCombatGear");
    if (!registry.Find("AbilityNeighbours"))
      registry.Register<AbilityNeighbours>("AbilityNeighbours");
    engine::ObjectTemplate player;
    player.name = "Player";
    player.tag = "Player";
    // The gear and the neighbours are listed ahead of the player modules, so that they are already
    // there when those modules look for them.
    player.components = {
        {"NetworkIdentity", {}},      {"TestCombatGear", {}},      {"AbilityNeighbours", {}},
        {"PlayerModule", {}},         {"PlayerStatsModule", {}},   {"PlayerAttributeModule", {}},
        {"PlayerCombatModule", {}},   {"PlayerPvPModule", {}},     {"ConditionModule", {}},
        {"PlayerDetectorModule", {}}, {"PlayerAbilityModule", {}}, {"PlayerMovementModule", {}},
        {"CircleCollider2D", {}}};
    return player;
  }

  std::shared_ptr<game::ContentDatabases> content = std::make_shared<game::ContentDatabases>();
  game::PlayerClass* playerClass = nullptr;

  // Adds a definition of the kind under the identifier, known to the class.
  template <typename Kind>
  Kind& Define(game::AbilityIdentifier id) {
    auto ability = std::make_unique<Kind>();
    ability->AbilityId = id;
    ability->Reach = 3;
    // Taken before the move, which leaves the local pointer null. The reference stays valid when
    // the database vector grows, because only the owning pointers move and not the definitions
    // themselves.
    Kind& made = *ability;
    content->abilityDatabase.PlayerAbilities.push_back(std::move(ability));
    // Using the same identifier twice would put it in the class twice, as nothing here looks for
    // duplicates.
    playerClass->Abilities.push_back(id);
    return made;
  }

  AbilityTestWorld() {
    // The reserve covers four classes in total, Fighter included. A fifth would reallocate the
    // vector and leave playerClass dangling.
    content->playerClassDatabase.Classes.reserve(4);  // the class pointer stays valid
    game::PlayerClass fighter;
    fighter.PlayerClassId = game::PlayerClassIdentifier::Fighter;
    fighter.HealthGainPerLevel = 10;
    fighter.ManaGainPerLevel = 10;
    content->playerClassDatabase.Classes.push_back(fighter);
    playerClass = &content->playerClassDatabase.Classes.back();
    for (auto id : {game::EffectIdentifier::AnimatedText, game::EffectIdentifier::Block,
                    game::EffectIdentifier::Puff, game::EffectIdentifier::ArcaneBurst,
                    game::EffectIdentifier::PunchHit, game::EffectIdentifier::Resurrection,
                    game::EffectIdentifier::BlueCasting}) {
      game::Effect effect;
      effect.EffectId = id;
      // The prefab carries the identifier's own name, so the text a recorder stores tells which
      // effect was played.
      effect.EffectPrefab = std::string(game::ToString(id));
      effect.Duration = 1;
      content->effectDatabase.Effects.push_back(effect);
    }
  }

  // Call once the definitions are in: every engine gets the registry and a network manager, and
  // each client a recorder of what it plays.
  void Start(int clients) {
    Provide(world.server.engine);
    for (int i = 0; i < clients; ++i) {
      JoinedWorld::Client& c = world.AddClient();
      Provide(c.engine());
      played.push_back(std::make_unique<PlayedEffects>());
      // The engine gets a bare pointer while the played list keeps ownership. Holding each
      // recorder by unique_ptr keeps its address fixed when the list grows for the next client.
      c.engine().SetSingleton<game::IEffectSpawner>(played.back().get());
      // The parameter hides the member of the same name, hence the explicit this.
      this->clients.push_back(&c);
    }
  }
  ~AbilityTestWorld() {
    // Members are destroyed in reverse order, so the recorders go before the world and its
    // engines. Clearing the singletons first keeps the engines from holding pointers to destroyed
    // recorders while they shut down.
    for (JoinedWorld::Client* c : clients) c->engine().SetSingleton<game::IEffectSpawner>(nullptr);
  }

  // A living level-20 player of the class at the position, joined by the client.
  engine::GameObject& Join(int client, engine::Vector2 at) {
    // The index refers to the clients made by Start and is not checked against their number.
    engine::GameObject& p = world.Join(*clients[static_cast<size_t>(client)], at);
    engine::Engine::Scope scope(world.server.engine);
    auto& stats = *p.GetComponent<game::PlayerStatsModule>();
    stats.Alive = true;
    stats.Level = 20;
    stats.Health = 150;
    stats.Mana = 100;
    stats.Stamina = 0;  // no dodging
    p.GetComponent<game::PlayerModule>()->SetPlayerClass(game::PlayerClassIdentifier::Fighter);
    return p;
  }

  // Expects the object to have the component: the pointer is dereferenced without a check.
  template <typename T>
  static T& Of(engine::GameObject& object) {
    return *object.GetComponent<T>();
  }
  // The client's copy of a server object's component.
  template <typename T>
  T& Seen(int client, engine::GameObject& object) {
    T* copy = JoinedWorld::Seen<T>(*clients[static_cast<size_t>(client)], object);
    // Throwing makes the test fail with a message instead of dereferencing null when the object
    // has not reached this client.
    if (!copy) throw std::runtime_error("the client has no copy of the object");
    return *copy;
  }

  // Declared before the client pointers and the recorders, so it is destroyed after them. Template
  // runs as part of this initializer, which registers the component types before the world is
  // built from their names.
  JoinedWorld world{Template()};
  std::vector<JoinedWorld::Client*> clients;
  std::vector<std::unique_ptr<PlayedEffects>> played;

 private:
  // Server and clients receive the same content pointer, seen as const by the module, while the
  // test keeps write access through its own pointer and can still change a definition later.
  void Provide(engine::Engine& engine) {
    engine::Engine::Scope scope(engine);
    auto& manager = engine.CreateObject("NetworkManager");
    manager.AddComponent<game::NetworkModule>();
    manager.AddComponent<game::DatabaseModule>(
        std::shared_ptr<const game::ContentDatabases>(content));
  }
};

}  // namespace testing_support
