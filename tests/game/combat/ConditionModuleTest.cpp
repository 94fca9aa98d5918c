/*
 * Checks the life of a player's conditions on the server and what clients get to see of it. A
 * condition leaves its mark in up to three places: the server's Conditions map with times, caster
 * and damage, the replicated conditionStates collection, and a flag such as LoginProtected. The
 * tests start, repeat and remove the login protection and compare these places with one another.
 * Server state is changed directly, and world.Frames must run before a client's copy can be
 * expected to show it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/combat/ConditionModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ConditionKinds.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::ConditionIdentifier;
using game::ConditionModule;
using game::ConditionState;
using testing_support::Member;

namespace {

// The world is a base class, so it is fully built before the members run and OnServer can already
// find the module.
struct Conditions : ::testing::Test, testing_support::PlayerTestWorld {
  ConditionModule& conditions = OnServer<ConditionModule>();
  // One definition serves the tests below, which compare its address and its duration of 10 with
  // what the module stores.
  game::LoginProtectionCondition loginProtection = [] {
    game::LoginProtectionCondition c;
    c.ConditionId = ConditionIdentifier::LoginProtection;
    c.IntervalDuration = 1;
    c.ConditionDuration = 10;
    return c;
  }();
};

TEST_F(Conditions, StatesAndBoostsReachObserversUnderTheirBits) {
  // Collections and fields are numbered apart: conditionStates and SpeedBoost both expect bit 1.
  // Among the fields the bit doubles from one to the next, 1 up to 256, so moving a field would
  // shift the bits after it. The float values, such as 12.5 and 7.25, are exact in binary, which
  // lets the checks compare with ==.
  testing_support::ExpectEachChangeArrivesUnderItsBit<ConditionModule>(
      *this,
      {{"conditionStates", Member::Collection, 1,
        [](auto& c) {
          c.conditionStates.Set(ConditionIdentifier::Haste, ConditionState::Interval);
        },
        [](const auto& c) {
          const ConditionState* state = c.conditionStates.TryGet(ConditionIdentifier::Haste);
          return state && *state == ConditionState::Interval;
        }},
       {"SpeedBoost", Member::Field, 1, [](auto& c) { c.SpeedBoost = 25; },
        [](const auto& c) { return c.SpeedBoost.Value() == 25; }},
       {"DamageBoost", Member::Field, 2, [](auto& c) { c.DamageBoost = 12.5f; },
        [](const auto& c) { return c.DamageBoost.Value() == 12.5f; }},
       {"DefenseBoost", Member::Field, 4, [](auto& c) { c.DefenseBoost = 7.25f; },
        [](const auto& c) { return c.DefenseBoost.Value() == 7.25f; }},
       {"Paralyzed", Member::Field, 8, [](auto& c) { c.Paralyzed = true; },
        [](const auto& c) { return c.Paralyzed.Value(); }},
       {"ManaBoost", Member::Field, 16, [](auto& c) { c.ManaBoost = 30; },
        [](const auto& c) { return c.ManaBoost.Value() == 30; }},
       {"Invisible", Member::Field, 32, [](auto& c) { c.Invisible = true; },
        [](const auto& c) { return c.Invisible.Value(); }},
       {"HealthBoost", Member::Field, 64, [](auto& c) { c.HealthBoost = 40; },
        [](const auto& c) { return c.HealthBoost.Value() == 40; }},
       {"SlowSpeedModifier", Member::Field, 128, [](auto& c) { c.SlowSpeedModifier = 33.5f; },
        [](const auto& c) { return c.SlowSpeedModifier.Value() == 33.5f; }},
       {"StaminaBoost", Member::Field, 256, [](auto& c) { c.StaminaBoost = 15.5f; },
        [](const auto& c) { return c.StaminaBoost.Value() == 15.5f; }}});
}

TEST_F(Conditions, LoginProtectionStartsReadyForItsWholeDuration) {
  OnServer<game::PlayerStatsModule>().Alive = true;
  world.Frames(10);
  conditions.StartLoginProtection(&loginProtection);

  EXPECT_TRUE(conditions.LoginProtected);
  ASSERT_EQ(conditions.Conditions.count(ConditionIdentifier::LoginProtection), 1u);
  const game::ConditionInfo& info = conditions.Conditions.at(ConditionIdentifier::LoginProtection);
  EXPECT_EQ(info.Condition, &loginProtection);
  EXPECT_EQ(info.ConditionTime, 10.0f);
  EXPECT_EQ(info.IntervalTime, ConditionModule::startIntervalTime);
  EXPECT_EQ(info.DamageTaken, 0);
  // StartLoginProtection is given no caster; the protected player is recorded as its own.
  EXPECT_EQ(info.Caster.Get(), &player);
  EXPECT_EQ(*conditions.conditionStates.TryGet(ConditionIdentifier::LoginProtection),
            ConditionState::Ready);
  // The collection travels with the frames, so both the owner and the onlooker are checked only
  // after some have run.
  world.Frames(3);
  for (auto* client : {&owner, &other})
    EXPECT_TRUE(SeenBy<ConditionModule>(*client).conditionStates.Contains(
        ConditionIdentifier::LoginProtection));
}

TEST_F(Conditions, ApplyingAnActiveConditionAgainRestartsItInstead) {
  conditions.AddCondition(loginProtection, nullptr, 5);
  // Winds the clock down by hand, so that the 10 expected below can come only from the restart and
  // not from the first application.
  conditions.Conditions.at(ConditionIdentifier::LoginProtection).ConditionTime = 2.5f;
  conditions.AddCondition(loginProtection, &otherPlayer, 8);

  ASSERT_EQ(conditions.Conditions.size(), 1u);
  EXPECT_EQ(conditions.conditionStates.size(), 1u);
  const game::ConditionInfo& info = conditions.Conditions.at(ConditionIdentifier::LoginProtection);
  EXPECT_EQ(info.ConditionTime, 10.0f);
  // The second application replaces the first: damage is 8, not 5 + 8 = 13, and the caster changes
  // from none to the other player.
  EXPECT_EQ(info.DamageTaken, 8);
  EXPECT_EQ(info.Caster.Get(), &otherPlayer);
}

TEST_F(Conditions, RemovingTheLoginProtectionEndsIt) {
  conditions.StartLoginProtection(&loginProtection);
  conditions.RemoveCondition(ConditionIdentifier::LoginProtection);
  // Flag, map entry and replicated state have to go together; one left behind would have server
  // and clients disagree about the protection.
  EXPECT_FALSE(conditions.LoginProtected);
  EXPECT_TRUE(conditions.Conditions.empty());
  EXPECT_TRUE(conditions.conditionStates.empty());
}

TEST_F(Conditions, LoginProtectionWithoutADefinitionChangesNothing) {
  // The capture has to exist before the call, since the error is logged during it.
  engine::ScopedLogCapture log;
  conditions.StartLoginProtection(nullptr);
  EXPECT_FALSE(conditions.LoginProtected);
  EXPECT_TRUE(conditions.Conditions.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "login protection"));
}

}  // namespace
