// A fighting bot on a real client against a real server (the login road, the sample map and
// content): what it clicks, what the server then does, and its way back from death.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/MonsterModule.h"
#include "game/creatures/SpawnFactory.h"
#include "tests/support/GameServerWorld.h"
#include "tools/bots/BotBehaviour.h"
#include "tools/bots/SwarmStats.h"

namespace {

using testing_support::GameServerWorld;

engine::net::NetId NetIdOf(const engine::GameObject& object) {
  return object.GetComponent<engine::net::NetworkIdentity>()->netId();
}

struct Fighting : ::testing::Test {
  Fighting() {
    world.AddTemplate(game::MakeMonsterTemplate());
    engine::Engine::Scope scope(world.server.engine);
    factory = &world.server.engine.CreateObject("Factory").AddComponent<game::SpawnFactory>();
  }

  // A bot's client: the game's definitions and layers, as the swarm gives it.
  GameServerWorld::Client& Bot(const std::string& name) {
    auto& client = world.Connect(world.NewCharacter(name));
    engine::Engine::Scope scope(client.engine());
    engine::physics::PhysicsWorld::Of(client.engine())
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    client.engine().CreateObject("Database").AddComponent<game::DatabaseModule>(content);
    return client;
  }

  engine::GameObject& Rat(engine::Vector2 offset) {
    engine::Engine::Scope scope(world.server.engine);
    const engine::Vector2 spot =
        world.server.engine.Find("default_respawn_spot")->transform().position();
    engine::GameObject* rat = factory->SpawnMonster(game::MonsterIdentifier::Rat, spot + offset,
                                                    GameServerWorld::kSampleMap);
    return *rat;
  }

  // Frames with the behaviour ticking in its client, until the condition holds.
  bool Play(GameServerWorld::Client& client, bots::BotBehaviour& behaviour,
            const std::function<bool()>& done, double seconds = 10) {
    engine::Transform& body = client.net.localPlayer()->gameObject().transform();
    bots::BotBody context{body, client.net, random, stats};
    return world.WaitFor(
        [&] {
          engine::Engine::Scope scope(client.engine());
          behaviour.Tick(context, 0.02);
          return done();
        },
        seconds);
  }

  std::shared_ptr<const game::ContentDatabases> content =
      std::make_shared<const game::ContentDatabases>(
          game::ContentLoader::Load("content/definitions"));
  GameServerWorld world;
  game::SpawnFactory* factory = nullptr;
  std::mt19937 random{3};
  bots::SwarmStats stats;
};

TEST_F(Fighting, AFighterAttacksALivingMonsterItSeesAndMovesOnWhenItDies) {
  auto& client = Bot("Fighter");
  ASSERT_TRUE(world.WaitFor([&] { return client.net.localPlayer() != nullptr; }));
  engine::GameObject& own = client.net.localPlayer()->gameObject();
  auto& combat = *world.ServerPlayer("Fighter")->GetComponent<game::PlayerCombatModule>();

  // One rat dead before the bot looks, one alive a little farther.
  engine::GameObject& dead = Rat({1, 0});
  engine::GameObject& alive = Rat({2.5f, 0});
  {
    engine::Engine::Scope scope(world.server.engine);
    dead.GetComponent<game::MonsterModule>()->UpdateHealth(0, nullptr);
  }
  ASSERT_TRUE(world.WaitFor([&] { return GameServerWorld::Sees(client, alive); }));
  bots::FightBehaviour fighter(4);
  {
    engine::Engine::Scope scope(client.engine());
    bots::BotBody context{own.transform(), client.net, random, stats};
    fighter.Start(context);
  }
  // The living rat becomes the server's main target, the default attack repeats and hurts it.
  auto& rat = *alive.GetComponent<game::MonsterModule>();
  const int32_t health = rat.Health.Value();
  ASSERT_TRUE(Play(client, fighter, [&] { return rat.Health.Value() < health; }));
  EXPECT_EQ(combat.MainTarget.Get(), &alive);
  EXPECT_NE(combat.MainTargetId.Value(), NetIdOf(dead));
  EXPECT_TRUE(own.GetComponent<game::PlayerAbilityModule>()->AutoAttackEnabled.Value());
  EXPECT_GE(stats.fight.attacks.load(), 1u);
  EXPECT_EQ(stats.fight.targetsRefused.load(), 0u);

  // It dies (of another's hand, for a short test); the bot counts it and clicks the next rat,
  // never a dead one.
  engine::GameObject& next = Rat({-2, 0});
  {
    engine::Engine::Scope scope(world.server.engine);
    rat.UpdateHealth(0, nullptr);
  }
  ASSERT_TRUE(Play(client, fighter, [&] { return combat.MainTarget.Get() == &next; }));
  EXPECT_EQ(stats.fight.targetsDied.load(), 1u);
  EXPECT_EQ(stats.fight.targetsAsked.load(), 2u);
}

TEST_F(Fighting, AFighterPressesItsClassesOtherAbilitiesAsTheyAreReadyAndTheServerUsesThem) {
  auto& client = Bot("Veteran");
  ASSERT_TRUE(world.WaitFor([&] { return client.net.localPlayer() != nullptr; }));
  {
    // A fighter of the level of its first own ability, with the mana for it.
    engine::Engine::Scope scope(world.server.engine);
    game::PlayerModule& player = *world.ServerPlayer("Veteran");
    auto& stats = *player.GetComponent<game::PlayerStatsModule>();
    stats.Level = 8;
    player.SetPlayerClass(game::PlayerClassIdentifier::Fighter);
    stats.UpdateMana(stats.MaxMana());
  }
  engine::GameObject& own = client.net.localPlayer()->gameObject();
  auto& abilities = *own.GetComponent<game::PlayerAbilityModule>();
  ASSERT_TRUE(world.WaitFor(
      [&] { return abilities.PlayerAbilities.contains(game::AbilityIdentifier::MegaCut); }));
  engine::GameObject& rat = Rat({1, 0});
  ASSERT_TRUE(world.WaitFor([&] { return GameServerWorld::Sees(client, rat); }));
  bots::FightBehaviour fighter(4);
  {
    engine::Engine::Scope scope(client.engine());
    bots::BotBody context{own.transform(), client.net, random, stats};
    fighter.Start(context);
  }
  ASSERT_TRUE(Play(client, fighter, [&] { return stats.fight.abilitiesUsed.load() >= 1; }));
  EXPECT_EQ(stats.fight.abilitiesUnanswered.load(), 0u);
  EXPECT_EQ(stats.fight.abilitiesPressed.load(), stats.fight.abilitiesUsed.load());
}

TEST_F(Fighting, ADeadBotRespawnsThroughTheClientsCommandWhereTheServerPutsIt) {
  auto& client = Bot("Fallen");
  ASSERT_TRUE(world.WaitFor([&] { return client.net.localPlayer() != nullptr; }));
  engine::GameObject& own = client.net.localPlayer()->gameObject();
  auto& server = *world.ServerPlayer("Fallen")->GetComponent<game::PlayerStatsModule>();
  bots::FightBehaviour fighter(4);
  {
    engine::Engine::Scope scope(client.engine());
    bots::BotBody context{own.transform(), client.net, random, stats};
    fighter.Start(context);
  }
  // Killed away from the respawn spot.
  const engine::Vector2 spot =
      world.server.engine.Find("default_respawn_spot")->transform().position();
  {
    engine::Engine::Scope scope(world.server.engine);
    server.GetComponent<engine::net::NetworkTransform>()->ServerTeleport(spot + engine::Vector2(3, 0));
  }
  ASSERT_TRUE(world.WaitFor([&] {
    return engine::Vector2::Distance(own.transform().position(), spot) > 2.9f;
  }));
  {
    engine::Engine::Scope scope(world.server.engine);
    server.UpdateHealth(nullptr, 0);
  }
  ASSERT_TRUE(Play(client, fighter, [&] { return stats.fight.deaths.load() == 1; }));
  ASSERT_TRUE(Play(client, fighter, [&] { return stats.fight.respawns.load() == 1; }));
  EXPECT_TRUE(server.Alive.Value());
  EXPECT_EQ(stats.fight.respawnsAsked.load(), 1u);
  // Back at the spot on both sides (a few steps of wandering aside), not where it died.
  EXPECT_LT(engine::Vector2::Distance(own.transform().position(), spot), 1.0f);
  EXPECT_LT(engine::Vector2::Distance(server.transform().position(), spot), 1.0f);
}

}  // namespace
