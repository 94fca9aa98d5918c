/*
 * Checks what happens when a player is hit, healed or rolls an attack on the server. The first
 * player is the victim in most tests, the second player or a monster the source, and gear values
 * are set directly to isolate one rule at a time. Random results are gathered over many rolls and
 * compared as a set or as extremes, which catches values that are missing as well as values out of
 * range. Damage also touches stamina, shield charges, logout blocks and skulls, and these last
 * from one hit to the next within a test. Two tests add frames to follow the result to clients or
 * to let a condition tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ConditionKinds.h"
#include "game/core/definitions/PlayerClass.h"
#include "tests/game/combat/CombatTestWorld.h"

using game::AttributeType;
using game::CombatMode;
using game::PlayerCombatModule;
using game::SkullStatus;

namespace {

// Both players start alike, so a difference in a result comes from what the test itself changes.
// Victim and attacker are modules on the server's objects.
struct Fighting : ::testing::Test, testing_support::CombatTestWorld {
  PlayerCombatModule& victim = OnServer<PlayerCombatModule>();
  game::PlayerStatsModule& victimStats = OnServer<game::PlayerStatsModule>();
  PlayerCombatModule& attacker = *otherPlayer.GetComponent<PlayerCombatModule>();
  game::PlayerStatsModule& attackerStats = *otherPlayer.GetComponent<game::PlayerStatsModule>();
  engine::GameObject monster{world.server.engine, "Monster"};

  Fighting() {
    monster.SetTag("Monster");
    for (auto* stats : {&victimStats, &attackerStats}) {
      stats->Alive = true;
      stats->Level = 10;
      stats->Health = 150;
      stats->Stamina = 0;  // no dodging
    }
    for (auto* object : {&player, &otherPlayer}) {
      object->GetComponent<game::PlayerPvPModule>()->PvPEnabled = true;
      object->GetComponent<game::PlayerAttributeModule>()->LoadAttributes(
          {{.AttributeId = 1, .Level = 10, .Experience = 0},
           {.AttributeId = 2, .Level = 10, .Experience = 0},
           {.AttributeId = 3, .Level = 10, .Experience = 0},
           {.AttributeId = 4, .Level = 10, .Experience = 0}});
    }
    // A fixed seed makes the rolls repeatable, so the range checks do not pass on one run and fail
    // on the next.
    world.server.engine.random().Seed(7);
  }
  // The hit on a victim at full health.
  game::TakenHit Hit(engine::GameObject* by, int32_t damage, bool ignoreDefense = true,
                     bool ignoreArmor = true) {
    // Only health is restored here. Stamina, shield charges and marks from earlier hits stay, and
    // a test that depends on them has to reset them itself.
    victimStats.Health = 150;
    return victim.TakeDamage(by, damage, ignoreDefense, ignoreArmor);
  }
};

// The armour worn and the complete set of amounts it may absorb.
struct ArmorCase {
  float armor;
  std::set<int32_t> absorbed;
};

// The lowest amount is half the armour rounded down. The highest fits the armour rounded up minus
// 2, but not less than the lowest: 5 absorbs 2 to 3, and 8.4 absorbs 4 to 9 - 2 = 7.
const ArmorCase kArmor[] = {{0, {0}}, {1, {0}}, {2, {1}}, {3, {1}}, {5, {2, 3}}, {8.4f, {4, 5, 6, 7}}};

TEST_F(Fighting, ArmourAbsorbsWithinItsRange) {
  for (const ArmorCase& c : kArmor) {
    gear.armor = c.armor;
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
      const game::TakenHit hit = Hit(nullptr, 20, true, false);
      // A critical hit raises the damage, so the difference from 20 would no longer be the
      // absorbed amount.
      if (!hit.critical) seen.insert(20 - hit.damage);
    }
    EXPECT_EQ(seen, c.absorbed) << c.armor;
  }
}

TEST_F(Fighting, ArmourThatAbsorbsAllBlocksAndTheHitStillBlocksLogout) {
  // Armour 12 absorbs at least 6, more than a hit of 3 can do even as a critical, so the result
  // does not depend on the roll.
  gear.armor = 12;
  const game::TakenHit hit = Hit(nullptr, 3, true, false);
  EXPECT_EQ(hit.damage, 0);
  EXPECT_TRUE(hit.armorBlock);
  EXPECT_EQ(victimStats.Health.Value(), 150);
  EXPECT_TRUE(victim.IsLogoutBlocked.Value());
  EXPECT_FLOAT_EQ(victim.LogoutBlockTime(), 60);
}

TEST_F(Fighting, AShieldSpendsChargesThatComeBackEachSecond) {
  // With a shield worn there are two charges. Each hit that does not ignore defence spends one,
  // and the third finds none left but must not push the count below 0.
  gear.defense = 20;
  EXPECT_EQ(victim.ShieldCharges(), 2);
  Hit(nullptr, 20, false, true);
  Hit(nullptr, 20, false, true);
  EXPECT_EQ(victim.ShieldCharges(), 0);
  Hit(nullptr, 20, false, true);  // skips the shield
  EXPECT_EQ(victim.ShieldCharges(), 0);
  // 55 x 0.02 = 1.1 s, just past the first second. The next run ends at 2.2 s, past the second
  // one, so each brings back a single charge.
  world.Frames(55, 0.02);
  EXPECT_EQ(victim.ShieldCharges(), 1);
  world.Frames(55, 0.02);
  EXPECT_EQ(victim.ShieldCharges(), 2);
}

TEST_F(Fighting, DefenceReductionFollowsShieldingDefenceAndMode) {
  // With no shielding the reduction stays at 1, however high the defence.
  EXPECT_EQ(victim.GetDefenseReduction(0, 500), 1);
  // c = ceil((10 x 0.25 + 2.23) x 100 x 0.015 x factor): 6 balanced, 8 defensive, 4 offensive;
  // the reduction runs from c / 2 to c.
  const std::pair<CombatMode, std::set<int32_t>> cases[] = {
      {CombatMode::Balanced, {3, 4, 5, 6}}, {CombatMode::Defensive, {4, 5, 6, 7, 8}},
      {CombatMode::Offensive, {2, 3, 4}}};
  for (const auto& [mode, expected] : cases) {
    victim.CombatMode = mode;
    std::set<int32_t> seen;
    // Before the mode's factor the formula gives 4.73 x 100 x 0.015 = 7.095. The defensive top of
    // 8 is that value rounded up, and its lower end is 8 / 2 = 4.
    for (int i = 0; i < 200; ++i) seen.insert(victim.GetDefenseReduction(10, 100));
    EXPECT_EQ(seen, expected) << static_cast<int>(mode);
  }
}

TEST_F(Fighting, PlayersTakeHalfFromPlayersUnlessBlackSkulled) {
  std::set<int32_t> seen;
  // Enough hits for both the plain and the critical result to turn up; the set must hold exactly
  // these two.
  for (int i = 0; i < 300; ++i) seen.insert(Hit(&otherPlayer, 21).damage);
  EXPECT_EQ(seen, (std::set<int32_t>{11, 16}));  // ceil(10.5), and a critical ceil(31.5 / 2)
  // The black skull is the victim's, and it lifts the halving: 21 stays 21, and a critical 31.5
  // becomes 32.
  OnServer<game::PlayerPvPModule>().EnterBlackSkull();
  seen.clear();
  for (int i = 0; i < 300; ++i) seen.insert(Hit(&otherPlayer, 21).damage);
  EXPECT_EQ(seen, (std::set<int32_t>{21, 32}));
  seen.clear();
  for (int i = 0; i < 300; ++i) seen.insert(Hit(&monster, 21).damage);
  EXPECT_EQ(seen, (std::set<int32_t>{21, 32}));
}

TEST_F(Fighting, AMagicHitMarksTheAttackerButBlocksNotTheVictim) {
  // Ignoring both defence and armour is what makes the hit count as magic here. The same
  // attacker's hit that ignores neither blocks the victim for 60 further down.
  const game::TakenHit hit = Hit(&otherPlayer, 20, true, true);
  EXPECT_GT(hit.damage, 0);
  EXPECT_FALSE(victim.IsLogoutBlocked.Value());
  auto& standing = *otherPlayer.GetComponent<game::PlayerPvPModule>();
  EXPECT_EQ(standing.SkullStatus.Value(), SkullStatus::WhiteSkull);
  EXPECT_TRUE(attacker.IsLogoutBlocked.Value());
  EXPECT_FLOAT_EQ(attacker.LogoutBlockTime(), 900);
  Hit(&otherPlayer, 20, false, false);
  EXPECT_FLOAT_EQ(victim.LogoutBlockTime(), 60);
}

TEST_F(Fighting, RefusedHitsChangeNothing) {
  auto& conditions = OnServer<game::ConditionModule>();
  conditions.LoginProtected = true;
  EXPECT_EQ(Hit(&monster, 20).damage, 0) << "login protection stops monsters";
  EXPECT_GT(Hit(&otherPlayer, 20).damage, 0) << "but not players";
  conditions.LoginProtected = false;
  // A logout block overrides the protection zone, as the lines below show, so none may be left
  // when the zone is tested.
  victim.RemoveLogoutBlock();
  victim.IsOnProtectionZone = true;
  EXPECT_EQ(Hit(&monster, 20).damage, 0) << "in a protection zone";
  victim.SetLogoutBlock(60);
  EXPECT_GT(Hit(&monster, 20).damage, 0) << "unless logout-blocked";
  victim.IsOnProtectionZone = false;
  // The logout block is still set at this point, so this protection holds in spite of it.
  conditions.Protected = true;
  EXPECT_EQ(Hit(&monster, 20).damage, 0) << "protected";
  conditions.Protected = false;
  victimStats.Alive = false;
  // Called directly because Hit would first refill the dead victim's health.
  EXPECT_EQ(victim.TakeDamage(&monster, 20, true, true).damage, 0) << "dead";
}

TEST_F(Fighting, ADodgeNeedsAndCostsFiftyStamina) {
  // The sigil's 95 comes on top of a base of 5, which makes 100 %. Stamina then falls from 100 to
  // 50 to 0, and the third hit lands because the cost can no longer be paid.
  gear.sigils[game::SigilIdentifier::Dodge] = 95;  // every roll dodges
  victimStats.Stamina = 100;
  EXPECT_EQ(Hit(&monster, 20).damage, 0);
  EXPECT_EQ(victimStats.Stamina.Value(), 50);
  EXPECT_EQ(Hit(&monster, 20).damage, 0);
  EXPECT_EQ(victimStats.Stamina.Value(), 0);
  EXPECT_GT(Hit(&monster, 20).damage, 0);

  gear.sigils[game::SigilIdentifier::Dodge] = 0;  // 5 %
  // One point short of the cost, so not even a lucky roll may dodge.
  victimStats.Stamina = 49;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(victim.TryDodge());
  int dodged = 0;
  for (int i = 0; i < 1000; ++i) {
    // Refilled for every try, since a dodge spends stamina and would soon stop the following ones.
    // At 5 % about 50 of the 1000 tries succeed, and the limits of 25 and 80 leave room for
    // chance.
    victimStats.Stamina = 100;
    dodged += victim.TryDodge();
  }
  EXPECT_GT(dodged, 25);
  EXPECT_LT(dodged, 80);
}

// The modifiers of one attack, with the lowest and highest damage they allow. Aggression and
// damageBoost are percentages.
struct AttackCase {
  const char* name;
  CombatMode mode;
  int32_t aggression;
  float damageBoost;
  int32_t low, high;
};

// Level 10, attack 20, skill 10, power 10: min = 12.
constexpr AttackCase kMelee[] = {
    {"balanced", CombatMode::Balanced, 0, 0, 12, 28},
    {"offensive", CombatMode::Offensive, 0, 0, 12, 32},
    {"defensive: 20.5 rounds to even", CombatMode::Defensive, 0, 0, 12, 22},
    {"aggression sigil", CombatMode::Balanced, 10, 0, 12, 31},
    {"damage boost after the sigil", CombatMode::Balanced, 10, 50, 12, 47},
};

// Returns the lowest and highest of 2000 rolls. The start values are chosen so that the first roll
// replaces both. A test passes only if both ends of the range really occur.
std::pair<int32_t, int32_t> Extremes(const std::function<int32_t()>& roll) {
  int32_t low = INT_MAX, high = INT_MIN;
  for (int i = 0; i < 2000; ++i) {
    const int32_t value = roll();
    low = std::min(low, value);
    high = std::max(high, value);
  }
  return {low, high};
}

TEST_F(Fighting, AttacksRangeFromPowerAndLevelToTheirBoostedTop) {
  auto& conditions = OnServer<game::ConditionModule>();
  gear.attack = 20;
  // Mode and boosts move just the upper end; the lower one stays at 12 in every row. Aggression of
  // 10 % lifts 28 to 30.8, rounded to 31. The damage boost then adds half of 31, 15.5 rounded to
  // 16, for a top of 47.
  for (const AttackCase& c : kMelee) {
    victim.CombatMode = c.mode;
    gear.sigils[game::SigilIdentifier::Aggression] = c.aggression;
    conditions.DamageBoost = c.damageBoost;
    const auto [low, high] = Extremes([&] { return victim.CalculateMeleeDamage(10); });
    EXPECT_EQ(low, c.low) << c.name;
    EXPECT_EQ(high, c.high) << c.name;
  }
  conditions.DamageBoost = 0;
  // Removes the aggression left by the last row, which would raise the two ranges below.
  gear.sigils.clear();
  victim.CombatMode = CombatMode::Defensive;
  EXPECT_EQ(Extremes([&] { return victim.CalculateDistanceDamage(10); }),
            (std::pair<int32_t, int32_t>{12, 24}));
  EXPECT_EQ(Extremes([&] { return victim.CalculateMagicDamage(10); }),
            (std::pair<int32_t, int32_t>{12, 22}));
}

TEST_F(Fighting, HealingRangesFromHalfToAllOfItsBase) {
  // 10 / 5 + (10 + 10) = 22, plus half for power 50.
  EXPECT_EQ(Extremes([&] { return victim.CalculateHealing(50); }),
            (std::pair<int32_t, int32_t>{16, 33}));
  // The lower end drops its fraction, as half of 37.5 is 18.75 and 18 is expected, while the upper
  // end goes up to 38.
  gear.bonus[AttributeType::Magic] = 3;  // 25 x 1.5 = 37.5
  EXPECT_EQ(Extremes([&] { return victim.CalculateHealing(50); }),
            (std::pair<int32_t, int32_t>{18, 38}));
}

TEST_F(Fighting, OnlyArchersMissByDistance) {
  // No class is set yet, so the distance does not matter.
  EXPECT_EQ(victim.GetDistanceHitChance(4, 0), 100);
  game::PlayerClass archer;
  archer.PlayerClassId = game::PlayerClassIdentifier::Scout;
  OnServer<game::PlayerAttributeModule>().SetPlayerClass(&archer);
  EXPECT_FLOAT_EQ(victim.GetDistanceHitChance(4, 0), 60);     // 6 x 10
  EXPECT_FLOAT_EQ(victim.GetDistanceHitChance(-3, 0), 40);    // as at 0
  EXPECT_FLOAT_EQ(victim.GetDistanceHitChance(12, 2.5f), 37.5f);
  // Distance skill is now 20, and 6 x 20 = 120 is cut to 90 before the bonus of 5 is added. With
  // the cap applied last, the result would be 90.
  gear.bonus[AttributeType::Distance] = 10;
  EXPECT_FLOAT_EQ(victim.GetDistanceHitChance(4, 5), 95);     // capped at 90, then the bonus
}

TEST_F(Fighting, HealingASkulledPlayerMarksTheHealer) {
  victimStats.Health = 100;
  // Heal returns the health restored. The victim has no skull yet, so the healer stays unmarked.
  EXPECT_EQ(victim.Heal(&otherPlayer, 20), 20);
  EXPECT_EQ(victimStats.Health.Value(), 120);
  EXPECT_EQ(otherPlayer.GetComponent<game::PlayerPvPModule>()->SkullStatus.Value(),
            SkullStatus::NoSkull);
  OnServer<game::PlayerPvPModule>().EnterRedSkull();
  // The same healer again, now with a red-skulled patient, which earns a white skull and counts as
  // a recent action.
  victim.Heal(&otherPlayer, 5);
  EXPECT_EQ(otherPlayer.GetComponent<game::PlayerPvPModule>()->SkullStatus.Value(),
            SkullStatus::WhiteSkull);
  EXPECT_TRUE(attacker.HasActionInLastTwoMinutes());
  victimStats.Alive = false;
  EXPECT_EQ(victim.Heal(&otherPlayer, 5), 0);
}

TEST_F(Fighting, APlayersHitReachesTheVictimAndEveryWatcher) {
  auto& third = world.AddClient();
  world.Join(third, {2, 0});
  // The third client needs some frames to receive both players before the hit, so that it sees a
  // change rather than a first state.
  world.Frames(5);
  Hit(&otherPlayer, 40, false, false);
  // The expected value is read from the server, because the damage varies with a critical hit.
  const int32_t health = victimStats.Health.Value();
  EXPECT_LT(health, 150);
  world.Frames(5);
  for (auto* client : {&owner, &other, &third})
    EXPECT_EQ(SeenBy<game::PlayerStatsModule>(*client).Health.Value(), health);
  EXPECT_EQ(testing_support::JoinedWorld::Seen<game::PlayerPvPModule>(third, otherPlayer)
                ->SkullStatus.Value(),
            SkullStatus::WhiteSkull);
  EXPECT_TRUE(testing_support::JoinedWorld::Seen<PlayerCombatModule>(other, otherPlayer)
                  ->IsLogoutBlocked.Value());
}

TEST_F(Fighting, ADamageOverTimeConditionTicksOneSecondLaterIgnoringArmour) {
  game::DamageOverTimeCondition burning;
  burning.ConditionId = game::ConditionIdentifier::Burning;
  burning.Power = 25;
  burning.IntervalDuration = 2;
  burning.ConditionDuration = 10;
  gear.armor = 50;
  gear.defense = 50;
  // A power of 25 is taken as a percentage of the 40 damage, so a tick does 10, or 15 as a
  // critical. Armour of 50 absorbs at least 25 and would swallow either one if it counted.
  OnServer<game::ConditionModule>().AddCondition(burning, &monster, 40);
  // 45 x 0.02 = 0.9 s, still before the first tick. The next run ends at 1.2 s, late enough for
  // one tick and, with an interval of 2 s, too early for another.
  world.Frames(45, 0.02);
  EXPECT_EQ(victimStats.Health.Value(), 150);
  world.Frames(15, 0.02);
  const int32_t health = victimStats.Health.Value();
  EXPECT_TRUE(health == 140 || health == 135) << health;  // 10, or a critical 15
}

}  // namespace
