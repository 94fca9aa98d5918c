/*
 * Checks the server's rules for monsters: champion bonuses, shared experience, drop rates, loot
 * and the spawners that keep places populated. The first fixture joins three players and keeps the
 * server engine's scope open for the whole test, so test bodies can touch server objects directly.
 * The second adds a spawner whose player count the tests drive by hand through PlayerEntered and
 * PlayerLeft. Timed rules are checked by running frames, 0.02 s each unless a length is given.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/core/GameSettings.h"
#include "game/core/definitions/Item.h"
#include "game/creatures/GroundItemModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/core/definitions/MonsterAbilityKinds.h"
#include "game/creatures/MonsterSpawnerModule.h"
#include "game/world/WorldMap.h"
#include "game/economy/PlayerInventoryModule.h"
#include "tests/game/creatures/MonsterTestWorld.h"

using game::GroundItemModule;
using game::MonsterIdentifier;
using game::MonsterModule;
using game::MonsterSpawnerModule;

namespace {

// Gives a pointer into the live content for editing before a spawn, or null if the kind is absent;
// callers dereference it at once, so the kind must be in the content.
game::Monster* Definition(testing_support::MonsterWorld& w, MonsterIdentifier id) {
  for (game::Monster& monster : w.content->monsterDatabase.Monsters)
    if (monster.MonsterId == id) return &monster;
  return nullptr;
}

// Members are built in this order: the players join first, then the scope opens. It closes before
// the engines in the base are torn down.
struct MonsterRules : ::testing::Test, testing_support::MonsterWorld {
  engine::GameObject& killer = Join(killerClient, {0, 0});
  engine::GameObject& helper = Join(helperClient, {1, 0});
  engine::GameObject& stranger = Join(watcherClient, {0, 1});
  engine::Engine::Scope scope{world.server.engine};

  // Puts an item on the ground without a kill, so a test picks the owner and the lifetime itself.
  // Scene and contents are set before the network spawn, so the object is complete when it is
  // announced.
  GroundItemModule& Drop(engine::GameObject* owner, float duration) {
    engine::GameObject* object = world.server.engine.templates().Instantiate("GroundItem");
    object->SetScene(testing_support::JoinedWorld::kMap);
    auto& item = *object->GetComponent<GroundItemModule>();
    item.Setup(game::ItemIdentifier::Rapier, game::StarRankIdentifier::TwoStars, 1, duration,
               owner);
    world.net.Spawn(*object);
    return item;
  }
  // Asks the collecting player's own inventory, with the game's normal reach, so ownership,
  // distance and an earlier pickup can all make it return false.
  bool Collect(engine::GameObject& by, GroundItemModule& item) {
    return by.GetComponent<game::PlayerInventoryModule>()->CollectLoot(item.gameObject(),
                                                                      game::GameSettings::MaxInteractionDistance);
  }
};

TEST_F(MonsterRules, ChampionsRoundTheirBonusesAsTheirKindSays) {
  struct Case {
    int32_t maxHealth, experience, health, killExperience;
  };
  // The bonus is worked out first and then added. Experience fits rounding halves to the even
  // number: 101 gives 50.5, so 50 and 151, while 103 gives 51.5, so 52 and 155.
  for (const Case& c : {Case{101, 101, 151, 151}, Case{101, 103, 151, 155}, Case{10, 10, 15, 15}}) {
    game::Monster& goblin = *Definition(*this, MonsterIdentifier::Goblin);
    goblin.ChampionVariantChance = 100;
    goblin.ChampionModifier = 50;
    goblin.MaxHealth = c.maxHealth;
    goblin.Experience = c.experience;
    // Half of 7 is 3.5; cut to 3 it gives 10, while rounding to even would give 11, so this value
    // tells the two ways apart.
    goblin.Defense = 7;
    MonsterModule& monster = Spawn({3, 3}, MonsterIdentifier::Goblin);
    EXPECT_TRUE(monster.IsChampion.Value());
    EXPECT_EQ(monster.MaxHealth(), c.health);
    EXPECT_EQ(monster.Health.Value(), c.health);
    EXPECT_EQ(monster.KillExperience(), c.killExperience) << c.experience;
    EXPECT_EQ(monster.Defense(), 10);  // 3.5 truncated
  }
}

TEST_F(MonsterRules, SharedExperienceAndDropRates) {
  EXPECT_EQ(MonsterModule::CalculateSharedExperience(100, 1), 100);
  // Three players earn a bonus of 0.4, and 100 * 1.4 / 3 = 46.7 becomes 47 for each.
  EXPECT_EQ(MonsterModule::CalculateSharedExperience(100, 3), 47);
  EXPECT_FLOAT_EQ(MonsterModule::CalculateExpBonus(3), 0.4f);
  // Gold ignores the game-wide multiplier; champion and luck add on top, in that order.
  EXPECT_FLOAT_EQ(MonsterModule::DropRate(60, false, 1, 50, 10), 99);
  // The same base of 10 with a multiplier of 3: the gold flag leaves it at 10, and without the
  // flag it becomes 30. In the line above, 60 * 1.5 * 1.1 = 99 shows that luck compounds with the
  // champion bonus; adding the two would give 96.
  EXPECT_FLOAT_EQ(MonsterModule::DropRate(10, true, 3, 0, 0), 10);
  EXPECT_FLOAT_EQ(MonsterModule::DropRate(10, false, 3, 0, 0), 30);
}

TEST_F(MonsterRules, LootLinesWithoutQuantityDropNothingAndStackablesLieAtOneStar) {
  game::Monster& rat = *Definition(*this, MonsterIdentifier::Rat);
  // Both lines have a chance of 100, so only the quantity of 0 can keep the Rapier from dropping.
  rat.Loot = {{game::ItemIdentifier::GoldCoin, 100, 5}, {game::ItemIdentifier::Rapier, 100, 0}};
  // A set, because the test asks which amounts occur and not how often; 30 kills give each amount
  // from 1 to 5 many chances to be rolled.
  std::set<int32_t> quantities;
  for (int i = 0; i < 30; ++i) {
    MonsterModule& monster = Spawn({2, 0});
    monster.GetComponent<game::MonsterCombatModule>()->TakeDamage(&killer, 1000, true, true);
  }
  for (GroundItemModule* item : world.server.engine.FindObjectsOfType<GroundItemModule>()) {
    EXPECT_EQ(item->ItemId.Value(), game::ItemIdentifier::GoldCoin);
    EXPECT_EQ(item->StarRankId.Value(), game::StarRankIdentifier::OneStar);
    quantities.insert(item->Quantity());
  }
  EXPECT_EQ(quantities, (std::set<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(MonsterRules, LootIsReservedForTheKillersPartyThenFreeThenGone) {
  // The helper shares the killer's party and the stranger does not, which is the only difference
  // the reservation should see.
  killer.GetComponent<testing_support::TestParty>()->members = {&killer, &helper};
  GroundItemModule& forParty = Drop(&killer, game::GameSettings::GroundLootDuration);
  GroundItemModule& forKiller = Drop(&killer, game::GameSettings::GroundLootDuration);
  GroundItemModule& forLater = Drop(&killer, game::GameSettings::GroundLootDuration);
  GroundItemModule& left = Drop(&killer, game::GameSettings::GroundLootDuration);
  // Has no owner and the longer lifetime, to compare with the ordinary drops at the end.
  GroundItemModule& deathDrop = Drop(nullptr, game::GameSettings::GroundLootExtendedDuration);
  world.Frames(50, 0.1);  // second 5
  EXPECT_FALSE(Collect(stranger, forLater));
  EXPECT_TRUE(Collect(helper, forParty));
  EXPECT_TRUE(Collect(killer, forKiller));
  EXPECT_FALSE(Collect(stranger, forKiller));  // collected already, same frame
  world.Frames(60, 0.1);  // second 11
  // The reservation is over by now, as the pickup from (0, 1) just below proves, so this refusal
  // can come only from the distance.
  stranger.transform().SetPosition({6, 0});
  EXPECT_FALSE(Collect(stranger, forLater));  // beyond reach
  stranger.transform().SetPosition({0, 1});
  EXPECT_TRUE(Collect(stranger, forLater));
  // The ids are taken while both objects exist; the reference to the expired one must not be used
  // after its removal.
  const engine::net::NetId leftId = left.netId(), dropId = deathDrop.netId();
  world.Frames(300, 0.1);  // second 41
  EXPECT_EQ(world.net.FindSpawned(leftId), nullptr);
  EXPECT_EQ(watcherClient.net.FindSpawned(leftId), nullptr);
  EXPECT_NE(world.net.FindSpawned(dropId), nullptr);
}

// A spawner on the server whose area the test fills and empties.
struct Spawner : MonsterRules {
  // Made after the base fixture, so the server scope that Make works under is already open.
  MonsterSpawnerModule& spawner = Make();

  MonsterSpawnerModule& Make() {
    engine::GameObject& object = world.server.engine.CreateObject("Spawner");
    object.SetScene(testing_support::JoinedWorld::kMap);
    object.transform().SetPosition({10, 10});
    auto& made = object.AddComponent<MonsterSpawnerModule>();
    // Checks its places every second and clears them 5 s after the last player leaves. The single
    // row below asks for three rats within 3 units of (10, 10), each replaced after 2 s.
    made.respawnLoopInterval = 1;
    made.destroyPopulationInterval = 5;
    made.minDistance = 1;
    made.populationConfig = {{.MonsterId = MonsterIdentifier::Rat, .MaxPopulation = 3,
                              .RespawnInterval = 2, .RespawnRadius = 3}};
    return made;
  }
  // Reads the slots afresh on each call and skips empty ones, so a removed monster drops out of
  // the next result. Pointers from an earlier call can be stale.
  std::vector<engine::GameObject*> Monsters() {
    std::vector<engine::GameObject*> found;
    for (auto& slot : spawner.populationConfig[0].SpawnedPopulation)
      if (slot.SpawnedObject) found.push_back(slot.SpawnedObject.Get());
    return found;
  }
};

TEST_F(Spawner, FillsOnTheFirstLoopAndKeepsItsMonstersApart) {
  world.Frames(2);
  spawner.PlayerEntered();
  world.Frames(150);  // 3 s
  const auto monsters = Monsters();
  ASSERT_EQ(monsters.size(), 3u);
  // The spawn position is used because a monster may have walked since it appeared.
  auto home = [](engine::GameObject* m) { return m->GetComponent<MonsterModule>()->SpawnPosition(); };
  for (auto* a : monsters) {
    // The small excess over the radius of 3 allows for float rounding.
    EXPECT_LE(engine::Vector2::Distance(home(a), {10, 10}), 3.001f);
    for (auto* b : monsters) {
      if (a != b) {
        EXPECT_GE(engine::Vector2::Distance(home(a), home(b)), 1.0f);
      }
    }
  }
}

TEST_F(Spawner, AFullDiscMakesTheSpawnWaitUntilAPlaceIsFree) {
  // No two points in a disc 6 units across can be 100 apart, so a second monster finds no place.
  spawner.minDistance = 100;  // one monster fills the disc
  world.Frames(2);
  spawner.PlayerEntered();
  world.Frames(250);
  ASSERT_EQ(Monsters().size(), 1u);
  world.net.Destroy(*Monsters()[0]);
  // Four seconds cover the 2 s respawn interval and the 1 s loop.
  world.Frames(200);  // the freed place is taken again after the respawn interval
  EXPECT_EQ(Monsters().size(), 1u);
}

TEST_F(Spawner, TrainingPlacesSpawnAtTheCentre) {
  // All three must share the centre, although minDistance is still 1.
  spawner.isTrainingRespawn = true;
  world.Frames(2);
  spawner.PlayerEntered();
  world.Frames(150);
  ASSERT_EQ(Monsters().size(), 3u);
  for (auto* monster : Monsters())
    EXPECT_EQ(monster->GetComponent<MonsterModule>()->SpawnPosition(), engine::Vector2(10, 10));
}

TEST_F(Spawner, TheLastPlayerLeavingRemovesThePopulationButSparesTheFighting) {
  world.Frames(2);
  spawner.PlayerEntered();
  // Two entries need two departures before the place counts as empty.
  spawner.PlayerEntered();
  world.Frames(150);
  ASSERT_EQ(Monsters().size(), 3u);
  spawner.PlayerLeft();
  spawner.PlayerLeft();
  // Shorter than the 5 s removal delay, so the return must call the removal off; the 6 s that
  // follow would otherwise have emptied the place.
  world.Frames(100);  // 2 s: a player comes back in time
  spawner.PlayerEntered();
  world.Frames(300);
  EXPECT_EQ(Monsters().size(), 3u);

  engine::GameObject* fighter = Monsters()[0];
  // Having a target is what spares a monster when the delay runs out.
  fighter->GetComponent<game::MonsterCombatModule>()->SetTarget(&killer);
  spawner.PlayerLeft();
  world.Frames(300);  // 6 s
  ASSERT_EQ(Monsters().size(), 1u);
  EXPECT_EQ(Monsters()[0], fighter);
  fighter->GetComponent<game::MonsterCombatModule>()->ClearTarget();
  // Once the target is cleared, the spared monster has to go as well, without another player
  // entering or leaving.
  world.Frames(300);
  EXPECT_TRUE(Monsters().empty());
}

TEST_F(Spawner, DontDestroyKeepsThePopulationAndNothingRefillsWhileEmpty) {
  spawner.dontDestroyPopulation = true;
  world.Frames(2);
  spawner.PlayerEntered();
  world.Frames(150);
  spawner.PlayerLeft();
  world.net.Destroy(*Monsters()[0]);
  // 12 s is far beyond the respawn interval, so a count that stays at 2 shows that refilling waits
  // for a player.
  world.Frames(600);
  EXPECT_EQ(Monsters().size(), 2u);
  spawner.PlayerEntered();
  world.Frames(100);
  EXPECT_EQ(Monsters().size(), 3u);
}

}  // namespace

namespace {

// The sample map's populated places fill with their monsters, each on its own spot, and the
// monster abilities load as their kinds.
TEST_F(MonsterRules, TheSampleMapsSpawnersFillWithTheirMonsters) {
  game::LoadWorldMap(world.server.engine, "content/maps/sample.tmj", {.server = true});
  world.Frames(2);
  const auto spawners = world.server.engine.FindObjectsOfType<MonsterSpawnerModule>();
  ASSERT_EQ(spawners.size(), 2u);
  for (MonsterSpawnerModule* spawner : spawners) spawner->PlayerEntered();
  // 2250 frames, or 45 s of game time, for both places to fill completely.
  world.Frames(50 * 45);
  std::set<MonsterIdentifier> kinds;
  int monsters = 0;
  for (MonsterSpawnerModule* spawner : spawners)
    for (const auto& row : spawner->populationConfig)
      for (const auto& slot : row.SpawnedPopulation)
        if (slot.SpawnedObject) {
          ++monsters;
          // Collected across both spawners, so a kind found in two places counts once.
          kinds.insert(slot.SpawnedObject->GetComponent<MonsterModule>()->MonsterId.Value());
        }
  EXPECT_EQ(monsters, 8);
  EXPECT_EQ(kinds.size(), 5u);
  // The cast succeeds only if the loader built the derived kind; a plain base object would give
  // null here, as would an absent ability.
  const auto* impact = dynamic_cast<const game::MonsterDirectAttack*>(
      game::DatabaseModule::Singleton().GetMonsterAbility(game::AbilityIdentifier::MonsterImpact));
  ASSERT_NE(impact, nullptr);
  EXPECT_TRUE(impact->DefaultAttack);
}

}  // namespace
