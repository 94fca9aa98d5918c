/*
 * Tests how a monster picks and drops targets, chases, returns home, times its abilities and
 * settles damage, in a world with one server and three joined clients. The tests run in the
 * server's engine scope and act on the server's monster; what clients should see is read from a
 * client's copy after some frames have passed. Changes to the Rat entry are made before Spawn, so
 * that the new monster is built from them. Where timing or movement would blur a result, the AI
 * module is switched off and its steps are called by hand.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/ConditionModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/definitions/MonsterAbilityKinds.h"
#include "game/creatures/MonsterAIModule.h"
#include "game/creatures/MonsterAbilityModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterDetectorModule.h"
#include "tests/game/creatures/MonsterTestWorld.h"

using game::MonsterIdentifier;
using game::MonsterModule;
using testing_support::JoinedWorld;

namespace {

// MonsterWorld is a base, so the clients and the world exist before the members join players to
// them. The scope comes last: the players join before it opens, and it closes first on teardown,
// before the world goes away.
struct MonsterAI : ::testing::Test, testing_support::MonsterWorld {
  engine::GameObject& first = Join(killerClient, {0, 0});
  engine::GameObject& second = Join(helperClient, {0, 4});
  engine::GameObject& third = Join(watcherClient, {4, 0});
  engine::Engine::Scope scope{world.server.engine};

  // Returns the database entry itself, not a copy, so writing to it changes the content that
  // monsters are made from.
  game::Monster& Rat() {
    for (game::Monster& monster : content->monsterDatabase.Monsters)
      if (monster.MonsterId == MonsterIdentifier::Rat) return monster;
    throw std::logic_error("no rat");
  }
  // Meant for modules the monster is known to carry, as the result is used without a null check.
  template <typename T>
  static T& Of(MonsterModule& monster) {
    return *monster.GetComponent<T>();
  }
  // Null means the monster has no target.
  static engine::GameObject* TargetOf(MonsterModule& monster) {
    return Of<game::MonsterCombatModule>(monster).Target();
  }
  int32_t Health(engine::GameObject& player) {
    return player.GetComponent<game::PlayerStatsModule>()->Health.Value();
  }
  // Puts back the full 150, so that the next hit of 7 can be checked against 143 again.
  void Heal(engine::GameObject& player) {
    player.GetComponent<game::PlayerStatsModule>()->Health = 150;
  }
};

TEST_F(MonsterAI, TheFirstPlayerInTakesTheTargetAndValidationDropsWhoNoLongerQualifies) {
  // Seen from (2, 2), the players at (0, 4) and (4, 0) are both about 2.83 units away, which makes
  // the tie below a real one.
  MonsterModule& monster = Spawn({2, 2});
  auto& detector = Of<game::MonsterDetectorModule>(monster);
  first.GetComponent<game::PlayerModule>()->PlayerType = game::PlayerType::GameMaster;
  // Calling the detector directly fixes the order of arrival, which decides the first target.
  detector.PlayerEntered(first);
  detector.PlayerEntered(second);
  EXPECT_EQ(TargetOf(monster), &first);  // at once, before any check
  world.Frames(60);
  // The game master is dropped; second and third stand at the same distance, the first listed
  // wins.
  detector.PlayerEntered(third);
  world.Frames(60);
  EXPECT_EQ(TargetOf(monster), &second);
  // Leaving the area keeps the target; invisibility drops it.
  detector.PlayerLeft(second);
  world.Frames(60);
  EXPECT_EQ(TargetOf(monster), &second);
  second.GetComponent<game::ConditionModule>()->Invisible = true;
  world.Frames(60);
  EXPECT_EQ(TargetOf(monster), &third);
  // By now the first player is a game master, the second invisible and the third dead, so no
  // candidate is left and the target must become null.
  third.GetComponent<game::PlayerStatsModule>()->Alive = false;
  world.Frames(60);
  EXPECT_EQ(TargetOf(monster), nullptr);
}

// What a monster does is the server's to decide: a client's copy keeps no detection area, which
// would follow every player walking through it on every client.
TEST_F(MonsterAI, OnlyTheServersCopyLooksThroughTheDetectionArea) {
  MonsterModule& monster = Spawn({2, 2});
  // Gives the clients time to receive the monster before their copy is looked up.
  world.Frames(5);
  // Takes the first trigger collider on the object or its children. Solid colliders are skipped,
  // since the detection area is the one that just reports overlaps; null means there is none.
  const auto area = [](const engine::GameObject& object) -> const engine::physics::Collider2D* {
    for (const auto* c : object.GetComponentsInChildren<engine::physics::Collider2D>())
      if (c->isTrigger()) return c;
    return nullptr;
  };
  ASSERT_NE(area(monster.gameObject()), nullptr);
  EXPECT_TRUE(area(monster.gameObject())->enabled());
  const auto* copy = JoinedWorld::Seen<game::MonsterDetectorModule>(watcherClient,
                                                                    monster.gameObject());
  ASSERT_NE(copy, nullptr);
  // The client's copy still has the area, but disabled, so the test first makes sure it exists.
  ASSERT_NE(area(copy->gameObject()), nullptr);
  EXPECT_FALSE(area(copy->gameObject())->enabled());
}

TEST_F(MonsterAI, AMonsterStrayedBeyondFortyUnitsIsPulledHome) {
  // The limit itself is allowed: at 40 units the monster stays at x = 42, at 40.5 it is put back
  // to x = 2. Both distances are exact as floats, so rounding can't shift the boundary.
  for (const float distance : {40.0f, 40.5f}) {
    MonsterModule& monster = Spawn({2, 2});
    auto& body = Of<engine::physics::Rigidbody2D>(monster);
    // Body and transform are moved together because no frame runs before Leash, so nothing else
    // would bring the two into line.
    body.SetPosition({2 + distance, 2});
    monster.transform().SetPosition({2 + distance, 2, 0});
    Of<game::MonsterAIModule>(monster).Leash();
    const engine::Vector2 at = monster.transform().position();
    EXPECT_FLOAT_EQ(at.x, distance > 40 ? 2 : 2 + distance) << distance;
  }
}

TEST_F(MonsterAI, AMonsterChasesItsTargetAtItsSpeed) {
  Rat().Speed = 100;
  MonsterModule& monster = Spawn({10, 0});
  Of<game::MonsterAIModule>(monster).SetEnabled(false);  // steered by hand below
  Of<game::MonsterCombatModule>(monster).SetTarget(&first);
  // The target stands 10 units to the left, so the whole speed goes into negative x. A Speed of
  // 100 comes out as 2 units per second.
  Of<game::MonsterAIModule>(monster).Steer();
  const engine::Vector2 velocity = Of<engine::physics::Rigidbody2D>(monster).velocity();
  EXPECT_NEAR(velocity.x, -2.0f, 1e-4f);
  EXPECT_NEAR(velocity.y, 0.0f, 1e-4f);
}

TEST_F(MonsterAI, AnAbilityPassSettlesAtTheShortestInterval) {
  // With a chance of 100 each pass attacks, so counting animations counts passes. The interval of
  // 0.5 is the value the pass timing should settle at.
  Rat().Abilities = {{.AbilityId = game::AbilityIdentifier::MonsterSuperScratch, .MinDamage = 1,
                      .MaxDamage = 1, .Interval = 0.5f, .Chance = 100}};
  MonsterModule& monster = Spawn({0.5f, 0});
  Of<game::MonsterCombatModule>(monster).SetTarget(&first);
  auto* seen = JoinedWorld::Seen<MonsterModule>(watcherClient, monster.gameObject());
  ASSERT_NE(seen, nullptr);
  world.Frames(5);  // first pass: the record, no attack
  auto& abilities = Of<game::MonsterAbilityModule>(monster);
  ASSERT_EQ(abilities.MonsterAbilities.size(), 1u);
  EXPECT_EQ(seen->attackAnimations, 0);
  world.Frames(50);  // one second: the second pass attacks
  EXPECT_EQ(seen->attackAnimations, 1);
  // Then passes come every half second: over two seconds a one-second pass would attack twice.
  EXPECT_FLOAT_EQ(Of<game::MonsterAIModule>(monster).abilityUseInterval, 0.5f);
  // Two seconds at one pass every half second add about four attacks to the first. Passes a second
  // apart would reach 3 in total, so at least 4 proves the shorter interval, with room for where
  // the passes fall.
  world.Frames(100);
  EXPECT_GE(seen->attackAnimations, 4);
}

TEST_F(MonsterAI, AFailedChanceRollStillCostsTheWholeInterval) {
  MonsterModule& monster = Spawn({0.5f, 0});
  // With the AI off, the ability is used just by the call below, so its state can't change through
  // another pass.
  Of<game::MonsterAIModule>(monster).SetEnabled(false);
  Of<game::MonsterCombatModule>(monster).SetTarget(&first);
  auto& abilities = Of<game::MonsterAbilityModule>(monster);
  const game::MonsterAbilitySetup row{.AbilityId = game::AbilityIdentifier::MonsterImpact,
                                      .Interval = 3, .Chance = 0};
  abilities.CreateRecord(row, game::DatabaseModule::Singleton().GetMonsterAbility(row.AbilityId));
  world.Frames(2);  // a default attack is ready at once
  ASSERT_EQ(abilities.MonsterAbilities[row.AbilityId].State, game::AbilityState::Ready);
  const int32_t before = Health(first);
  abilities.UseAbility(row.AbilityId, row.Interval, -1);  // the roll always fails
  EXPECT_EQ(Health(first), before);
  EXPECT_EQ(abilities.MonsterAbilities[row.AbilityId].State, game::AbilityState::Cooldown);
  // The two waits straddle the 3 second interval: after 2.8 seconds the ability must still cool
  // down, after 3.2 it must be ready. A failed roll that cost nothing would show Ready already at
  // the first check.
  world.Frames(140);  // 2.8 s
  EXPECT_EQ(abilities.MonsterAbilities[row.AbilityId].State, game::AbilityState::Cooldown);
  world.Frames(20);
  EXPECT_EQ(abilities.MonsterAbilities[row.AbilityId].State, game::AbilityState::Ready);
}

TEST_F(MonsterAI, DefenceAndArmourTakeTheirShareAndCriticalsRoundToEven) {
  struct Case {
    int32_t defense, armor, damage;
    bool ignoreDefense, ignoreArmor;
    // Every damage value that ordinary hits may produce. The sets are compared for equality, so a
    // stray value fails and so does an expected one that never shows up.
    std::set<int32_t> taken;
  };
  const Case cases[] = {{10, 0, 7, false, true, {0, 1, 2}}, {0, 5, 10, true, false, {7, 8}},
                        {0, 4, 10, true, false, {7, 8}},    {0, 3, 10, true, false, {9}},
                        {0, 1, 10, true, false, {10}},      {0, 3, 1, true, false, {0}},
                        {50, 50, 15, true, true, {15}}};
  for (const Case& c : cases) {
    Rat().Defense = c.defense;
    Rat().Armor = c.armor;
    // Large enough to outlast 300 hits: even 22 points each time add up to 6600. A dead monster
    // would no longer take damage and would spoil the set.
    Rat().MaxHealth = 100000;
    MonsterModule& monster = Spawn({2, 2});
    std::set<int32_t> taken;
    for (int i = 0; i < 300; ++i) {
      const game::TakenHit hit = Of<game::MonsterCombatModule>(monster).TakeDamage(
          &first, c.damage, c.ignoreDefense, c.ignoreArmor);
      // Criticals are kept out of the set, since they would add values of their own. The last row,
      // which ignores defence and armour, pins their size: 15 becomes 22, the even neighbour of
      // 22.5.
      if (hit.critical) {
        EXPECT_EQ(hit.damage, c.damage == 15 ? 22 : hit.damage);
        continue;
      }
      taken.insert(hit.damage);
      // Armour 3 swallows a hit of 1 completely, and such a hit must be reported as blocked by
      // armour, not just as zero damage.
      if (c.armor == 3 && c.damage == 1) {
        EXPECT_TRUE(hit.armorBlock);
      }
    }
    EXPECT_EQ(taken, c.taken) << c.defense << " " << c.armor;
  }
}

TEST_F(MonsterAI, AbilityKindsHitHealAndDrain) {
  // Leaves room above 54 and 64, so the heals below aren't cut off at the maximum.
  Rat().MaxHealth = 100;
  // Equal minimum and maximum make the amounts fixed: 7 for the attack, 10 for the heal.
  Rat().Abilities = {
      {.AbilityId = game::AbilityIdentifier::MonsterImpact, .MinDamage = 7, .MaxDamage = 7},
      {.AbilityId = game::AbilityIdentifier::MonsterHealing, .MinDamage = 10, .MaxDamage = 10}};
  MonsterModule& monster = Spawn({2, 2});
  auto& abilities = Of<game::MonsterAbilityModule>(monster);
  for (auto* p : {&first, &second, &third}) {
    Of<game::MonsterDetectorModule>(monster).PlayerEntered(*p);
    p->GetComponent<game::PlayerStatsModule>()->Stamina = 0;  // no dodging
  }
  third.GetComponent<game::PlayerModule>()->PlayerType = game::PlayerType::GameMaster;
  // All three end up within the reach of 1.5: the first two at 1 unit, the third at 0.5. The game
  // master is the closest, so distance can't be what spares them.
  first.transform().SetPosition({3, 2});
  second.transform().SetPosition({2, 3});
  third.transform().SetPosition({2, 2.5f});

  // An area attack: every valid nearby player within reach, each once; never a game master.
  game::MonsterAreaAttack area;
  area.AbilityId = game::AbilityIdentifier::MonsterImpact;
  area.AbilityType = game::AbilityType::Magic;
  area.Reach = 1.5f;
  // The first player is both the target and inside the area, and 143 instead of 136 shows that the
  // hit lands once.
  abilities.ActivateOnServer(area, first);
  EXPECT_EQ(Health(first), 143);
  EXPECT_EQ(Health(second), 143);
  EXPECT_EQ(Health(third), 150);

  // Draining half of 7 heals the monster by 4.
  Heal(first);
  // A known starting point below the maximum: 50 plus the drained 4 gives the 54 checked below.
  monster.Health = 50;
  game::MonsterDirectAttack drain;
  drain.AbilityId = game::AbilityIdentifier::MonsterImpact;
  drain.AbilityType = game::AbilityType::Magic;
  drain.DamageDrainPercent = 50;
  abilities.ActivateOnServer(drain, first);
  EXPECT_EQ(Health(first), 143);
  EXPECT_EQ(monster.Health.Value(), 54);

  // A self heal shows its text.
  game::MonsterSelfHealing healing;
  healing.AbilityId = game::AbilityIdentifier::MonsterHealing;
  // The player passed in is just the current target; the healing goes to the monster, from 54 to
  // 64.
  abilities.ActivateOnServer(healing, first);
  EXPECT_EQ(monster.Health.Value(), 64);
  // The text is shown on the clients, so it needs a few frames to get there.
  world.Frames(5);
  auto* seen = JoinedWorld::Seen<game::MonsterCombatModule>(watcherClient, monster.gameObject());
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->lastHealingText, "+10");
}

}  // namespace
