#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/DatabaseModule.h"
#include "game/core/IPlayerParty.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "game/core/definitions/Monster.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/MonsterModule.h"
#include "game/creatures/SpawnFactory.h"
#include "game/player/GameComponents.h"
#include "tests/engine/net/JoinedWorld.h"
#include "tests/game/combat/CombatTestWorld.h"

namespace testing_support {

// A party the test makes up: every member is valid unless the test says otherwise.
struct TestParty final : engine::Component, game::IPlayerParty {
  // A reference to a destroyed object tests false, and both member lists leave it out.
  std::vector<engine::Ref<engine::GameObject>> members;
  // Compared by address only; an entry takes a member out of ValidMembers while PartyMembers still
  // returns it.
  std::vector<engine::GameObject*> invalid;

  // One made-up id is enough, since each player has a party component of its own; 0 means no
  // party.
  int32_t CurrentPartyId() const override { return members.empty() ? 0 : 1; }
  std::vector<engine::GameObject*> PartyMembers() const override {
    std::vector<engine::GameObject*> all;
    for (const auto& member : members)
      if (member) all.push_back(member.Get());
    return all;
  }
  std::vector<engine::GameObject*> ValidMembers() const override {
    std::vector<engine::GameObject*> valid;
    for (const auto& member : members)
      if (member && std::find(invalid.begin(), invalid.end(), member.Get()) == invalid.end())
        valid.push_back(member.Get());
    return valid;
  }
};

// Counts the kills reported to the character.
struct TestKills final : engine::Component, game::IKillProgress {
  // Kept in the order reported with repeats, so a kill counted twice is visible.
  std::vector<game::MonsterIdentifier> kills;
  void OnMonsterKilled(game::MonsterIdentifier monster) override { kills.push_back(monster); }
};

// The sample content with the rat made plain for counting: no champion, no defence, 100
// experience and a loot line that always drops.
inline std::shared_ptr<game::ContentDatabases> PlainContent() {
  // Loaded anew on every call, so a test that edits definitions does not affect the next one.
  auto content =
      std::make_shared<game::ContentDatabases>(game::ContentLoader::Load("content/definitions"));
  for (game::Monster& monster : content->monsterDatabase.Monsters) {
    if (monster.MonsterId != game::MonsterIdentifier::Rat) continue;
    monster.Experience = 100;
    monster.MaxHealth = 20;
    monster.Defense = 0;
    monster.Armor = 0;
    monster.ChampionVariantChance = 0;
    // Item, drop chance in percent and quantity: one Rapier every time.
    monster.Loot = {{game::ItemIdentifier::Rapier, 100, 1}};
  }
  return content;
}

// Players with party, kill counter, gear and inventory, a database on every side, the spawn
// factory on the server and the creature templates everywhere. `player` kills, `otherPlayer`
// helps; `watcher` is a third client standing by.
struct MonsterWorld {
  // Static because it runs to build the world member, before the rest of the object exists. It
  // extends the combat tests' player with the components these tests need.
  static engine::ObjectTemplate Template() {
    engine::ObjectTemplate player = CombatTestWorld::Template();
    auto& registry = engine::ComponentRegistry::Global();
    // The registry is global and outlives each world, so later worlds find the name already there
    // and must not register it again.
    if (!registry.Find("TestParty")) registry.Register<TestParty>("TestParty");
    if (!registry.Find("TestKills")) registry.Register<TestKills>("TestKills");
    for (const char* extra : {"PlayerModule", "PlayerInventoryModule", "TestParty", "TestKills"})
      player.components.push_back({extra, {}});
    return player;
  }

  MonsterWorld() : world(Template()) {
    content = PlainContent();
    // The three clients were added by member initialisers before this body runs, so the loop
    // reaches all four engines.
    for (engine::Engine* e : Engines()) {
      engine::physics::PhysicsWorld::Of(*e).SetLayers(
          engine::physics::LayerSettings::Load("content/settings/layers.json"));
      e->CreateObject("Database").AddComponent<game::DatabaseModule>(content);
    }
    world.AddTemplate(game::MakeMonsterTemplate());
    world.AddTemplate(game::MakeGroundItemTemplate());
    // Lives on the server alone, as monsters are spawned there and reach the clients as copies.
    factory = &world.server.engine.CreateObject("Factory").AddComponent<game::SpawnFactory>();
  }

  // The server comes first, followed by the clients in the order they were added.
  std::vector<engine::Engine*> Engines() {
    std::vector<engine::Engine*> engines{&world.server.engine};
    for (auto& c : world.clients) engines.push_back(&c->engine());
    return engines;
  }

  // Gives the joined player fixed stats, so tests start from a living character of known level and
  // health.
  engine::GameObject& Join(JoinedWorld::Client& client, engine::Vector2 at) {
    engine::GameObject& joined = world.Join(client, at, JoinedWorld::kMap, [](engine::GameObject& p) {
      auto* stats = p.GetComponent<game::PlayerStatsModule>();
      stats->Alive = true;
      stats->Level = 60;  // past the starter bonus
      stats->Health = 150;
    });
    return joined;
  }

  // Opens the server's scope itself and then runs three frames, so the clients in sight have their
  // copies on return. The monster has therefore already lived a moment, and its AI may have acted.
  game::MonsterModule& Spawn(engine::Vector2 at,
                             game::MonsterIdentifier id = game::MonsterIdentifier::Rat) {
    engine::Engine::Scope scope(world.server.engine);
    engine::GameObject* monster = factory->SpawnMonster(id, at, JoinedWorld::kMap);
    world.Frames(3);
    return *monster->GetComponent<game::MonsterModule>();
  }

  std::shared_ptr<game::ContentDatabases> content;
  JoinedWorld world;
  // Must stay below world, whose AddClient it calls; members are initialised in the order they are
  // declared.
  JoinedWorld::Client& killerClient = world.AddClient();
  JoinedWorld::Client& helperClient = world.AddClient();
  JoinedWorld::Client& watcherClient = world.AddClient();
  game::SpawnFactory* factory = nullptr;
};

}  // namespace testing_support
