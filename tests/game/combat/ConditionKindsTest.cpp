/*
 * Checks the kinds of conditions a player can have: what each changes, when it takes effect and
 * how it is undone. The fixture gives a living player on a networked world; tests build a
 * definition with Make, add it on the server and step the frames past its activation and duration.
 * Some tests also read the clients' copies or the supporter's skull. Tests that depend on
 * durations use a step of 0.1 s, so ten frames are one second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ConditionKinds.h"
#include "tests/game/combat/CombatTestWorld.h"

using game::ConditionIdentifier;
using game::ConditionModule;

namespace {

template <typename Kind>
std::unique_ptr<Kind> Make(ConditionIdentifier id, float amount = 0, float interval = 1,
                           float duration = 5) {
  auto condition = std::make_unique<Kind>();
  condition->ConditionId = id;
  condition->IntervalDuration = interval;
  condition->ConditionDuration = duration;
  // Only kinds derived from BoostCondition have their amount set; for the others the argument is
  // ignored. The branch is settled at compile time, so a kind without such a field still compiles.
  if constexpr (std::is_base_of_v<game::BoostCondition, Kind>) condition->Amount = amount;
  return condition;
}

// A hit, the power in percent and the tick expected from them: 40 at 25 percent gives 10.
struct OverTimeCase {
  int32_t damageTaken, power, tick;
};

// The last two rows belong together: rounding halves up would turn 2.5 into 3, and cutting the
// fraction off would turn 3.5 into 3. Only rounding to even gives 2 and 4.
constexpr OverTimeCase kOverTime[] = {
    {4, 10, 1},    // 0.4 ticks for at least 1
    {20, 150, 30}, {40, 25, 10}, {0, 50, 1},  // without an amount
    {5, 50, 2},    // 2.5 rounds to even
    {7, 50, 4},    // 3.5 rounds to even
};

TEST(ConditionKinds, OverTimeTicksArePowerPercentOfTheHitAndAtLeastOne) {
  for (const OverTimeCase& c : kOverTime)
    EXPECT_EQ(game::OverTimeAmount(c.damageTaken, c.power), c.tick)
        << c.damageTaken << " x " << c.power;
}

struct Conditioned : ::testing::Test, testing_support::CombatTestWorld {
  ConditionModule& conditions = OnServer<ConditionModule>();
  game::PlayerStatsModule& stats = OnServer<game::PlayerStatsModule>();
  Conditioned() {
    // The player has to be alive, because death ends conditions at the next update.
    stats.Alive = true;
    stats.Level = 10;
    stats.Health = 100;
  }
};

// What one kind changes while it lasts: read after adding, after its first activation and after
// it ended.
struct KindCase {
  const char* name;
  // Called inside the loop, so a definition exists only for its own case and stays alive until its
  // condition has ended.
  std::function<std::unique_ptr<game::Condition>()> make;
  // Brings the different fields to one type; flags read as 0 or 1.
  std::function<float(const ConditionModule&)> field;
  float added, activated, finished;
};

TEST_F(Conditioned, EachKindChangesItsOwnFieldAndTakesItBackAtTheEnd) {
  // The cases share one identifier, so each condition has to be gone before the next is added. The
  // checks at the end of the loop make sure of that.
  const auto id = ConditionIdentifier::Haste;
  const KindCase cases[] = {
      {"speed boost", [&] { return Make<game::SpeedBoostCondition>(id, 20); },
       [](const auto& c) { return float(c.SpeedBoost.Value()); }, 20, 20, 0},
      {"damage boost", [&] { return Make<game::DamageBoostCondition>(id, 12.5f); },
       [](const auto& c) { return c.DamageBoost.Value(); }, 12.5f, 12.5f, 0},
      {"defense boost", [&] { return Make<game::DefenseBoostCondition>(id, 30); },
       [](const auto& c) { return c.DefenseBoost.Value(); }, 30, 30, 0},
      {"experience boost", [&] { return Make<game::ExperienceBoostCondition>(id, 1.5f); },
       [](const auto& c) { return c.ExperienceBoost; }, 1.5f, 1.5f, 0},
      {"health boost", [&] { return Make<game::HealthBoostCondition>(id, 10); },
       [](const auto& c) { return float(c.HealthBoost.Value()); }, 10, 10, 0},
      {"mana boost", [&] { return Make<game::ManaBoostCondition>(id, 15); },
       [](const auto& c) { return float(c.ManaBoost.Value()); }, 15, 15, 0},
      {"stamina boost", [&] { return Make<game::StaminaBoostCondition>(id, 7.5f); },
       [](const auto& c) { return c.StaminaBoost.Value(); }, 7.5f, 7.5f, 0},
      {"slow", [&] { return Make<game::SlowMovementCondition>(id, 40); },
       [](const auto& c) { return c.SlowSpeedModifier.Value(); }, 40, 40, 0},
      {"paralysis from the first activation", [&] { return Make<game::StopMovementCondition>(id); },
       [](const auto& c) { return float(c.Paralyzed.Value()); }, 0, 1, 0},
      {"invisibility from the start", [&] { return Make<game::InvisibilityCondition>(id); },
       [](const auto& c) { return float(c.Invisible.Value()); }, 1, 1, 0},
      {"protection from the first activation", [&] { return Make<game::ProtectionCondition>(id); },
       [](const auto& c) { return float(c.Protected); }, 0, 1, 0},
      {"login protection from the first activation",
       [&] { return Make<game::LoginProtectionCondition>(id); },
       [](const auto& c) { return float(c.LoginProtected); }, 0, 1, 0},
  };
  for (const KindCase& c : cases) {
    const auto definition = c.make();
    conditions.AddCondition(*definition, nullptr, 0);
    // Exact comparison works here, since the amounts are whole numbers or halves, which a float
    // holds without rounding.
    EXPECT_EQ(c.field(conditions), c.added) << c.name;
    // One short frame brings the first activation. It separates the kinds that act on being added
    // from paralysis and the two protections, which still read 0 before it.
    world.Frame(0.1);
    EXPECT_EQ(c.field(conditions), c.activated) << c.name;
    world.Frames(60, 0.1);  // past its five seconds
    EXPECT_FALSE(conditions.Conditions.contains(id)) << c.name;
    // The condition and its state are kept in separate containers, and both must be emptied.
    EXPECT_FALSE(conditions.conditionStates.Contains(id)) << c.name;
    EXPECT_EQ(c.field(conditions), c.finished) << c.name;
  }
}

TEST_F(Conditioned, LoginProtectionRunsOutAfterItsDuration) {
  const auto protection = Make<game::LoginProtectionCondition>(
      ConditionIdentifier::LoginProtection, 0, 1, 10);
  conditions.StartLoginProtection(protection.get());
  // 9.5 s of the ten have passed here; the ten frames that follow bring it to 10.5 s.
  world.Frames(95, 0.1);
  EXPECT_TRUE(conditions.LoginProtected);
  world.Frames(10, 0.1);
  EXPECT_FALSE(conditions.LoginProtected);
  EXPECT_TRUE(conditions.Conditions.empty());
}

TEST_F(Conditioned, ABoostAppliedAgainCountsOnceAndDifferentBoostsAddUp) {
  const auto haste = Make<game::SpeedBoostCondition>(ConditionIdentifier::Haste, 20);
  const auto acedia = Make<game::SpeedBoostCondition>(ConditionIdentifier::AcediaBoostSpeed, 15);
  conditions.AddCondition(*haste, nullptr, 0);
  // Two of the five seconds pass, so the full 5.0 read below can only come from the second
  // application restarting the time.
  world.Frames(20, 0.1);
  conditions.AddCondition(*haste, nullptr, 0);
  EXPECT_EQ(conditions.SpeedBoost.Value(), 20);
  EXPECT_EQ(conditions.Conditions.at(ConditionIdentifier::Haste).ConditionTime, 5.0f);
  conditions.AddCondition(*acedia, nullptr, 0);
  // 20 + 15 from two identifiers. Removing Haste takes away only its own 20, which leaves 15.
  EXPECT_EQ(conditions.SpeedBoost.Value(), 35);
  conditions.RemoveCondition(ConditionIdentifier::Haste);
  EXPECT_EQ(conditions.SpeedBoost.Value(), 15);
  world.Frames(5);
  EXPECT_EQ(SeenBy<ConditionModule>(other).SpeedBoost.Value(), 15);
}

TEST_F(Conditioned, TheEndOfOneParalysisFreesTheTargetWhileAnotherLasts) {
  // The five-second interval keeps Frozen from activating a second time during the test, so
  // nothing sets the flag again once Stunned has cleared it.
  const auto stun = Make<game::StopMovementCondition>(ConditionIdentifier::Stunned, 0, 5, 1);
  const auto frozen = Make<game::StopMovementCondition>(ConditionIdentifier::Frozen, 0, 5, 5);
  conditions.AddCondition(*stun, nullptr, 0);
  conditions.AddCondition(*frozen, nullptr, 0);
  // Paralysis waits for the first activation, so adding the conditions does not set it yet.
  EXPECT_FALSE(conditions.Paralyzed.Value());
  world.Frame(0.1);
  EXPECT_TRUE(conditions.Paralyzed.Value());
  // 1.6 s in all: past the one second of Stunned and well within the five of Frozen.
  world.Frames(15, 0.1);
  EXPECT_FALSE(conditions.Conditions.contains(ConditionIdentifier::Stunned));
  EXPECT_TRUE(conditions.Conditions.contains(ConditionIdentifier::Frozen));
  EXPECT_FALSE(conditions.Paralyzed.Value());
}

TEST_F(Conditioned, AnInvisibilityConditionNeverEndsAGameMastersInvisibility) {
  const auto invisible = Make<game::InvisibilityCondition>(ConditionIdentifier::Invisible);
  const auto insight = Make<game::InvisibilityCondition>(ConditionIdentifier::Insight);
  conditions.AddCondition(*invisible, nullptr, 0);
  conditions.AddCondition(*insight, nullptr, 0);
  conditions.RemoveCondition(ConditionIdentifier::Invisible);
  EXPECT_FALSE(conditions.Invisible.Value());  // one ending clears the shared flag

  // With the game master's invisibility on, the same kind of removal that cleared the flag above
  // must leave it set, both for a condition added earlier and for one added now.
  conditions.SetGameMasterInvisible(true);
  conditions.RemoveCondition(ConditionIdentifier::Insight);
  conditions.AddCondition(*invisible, nullptr, 0);
  conditions.RemoveCondition(ConditionIdentifier::Invisible);
  EXPECT_TRUE(conditions.Invisible.Value());
  // No condition is left at this point, so switching the mode off clears the flag.
  conditions.SetGameMasterInvisible(false);
  EXPECT_FALSE(conditions.Invisible.Value());
}

TEST_F(Conditioned, DeathEndsEveryConditionInTheNextUpdate) {
  const auto haste = Make<game::SpeedBoostCondition>(ConditionIdentifier::Haste, 20);
  const auto mana = Make<game::ManaBoostCondition>(ConditionIdentifier::MorsBoostMana, 30);
  conditions.AddCondition(*haste, nullptr, 0);
  conditions.AddCondition(*mana, nullptr, 0);
  stats.Alive = false;
  // A single frame is enough, and the boosts must be taken back along with the conditions.
  world.Frame();
  EXPECT_TRUE(conditions.Conditions.empty());
  EXPECT_EQ(conditions.SpeedBoost.Value(), 0);
  EXPECT_EQ(conditions.ManaBoost.Value(), 0);
}

TEST_F(Conditioned, SupportingASkulledPlayerMarksTheSupporter) {
  const auto haste = Make<game::SpeedBoostCondition>(ConditionIdentifier::Haste, 20);
  auto& supporter = *otherPlayer.GetComponent<game::PlayerPvPModule>();
  // The second argument names who applied the condition. The target has no skull yet, so helping
  // it leaves the supporter unmarked.
  conditions.AddCondition(*haste, &otherPlayer, 0);
  EXPECT_EQ(supporter.SkullStatus.Value(), game::SkullStatus::NoSkull);
  OnServer<game::PlayerPvPModule>().EnterRedSkull();
  // Haste is still active from the first call, so this shows that renewing a condition marks the
  // supporter as well.
  conditions.AddCondition(*haste, &otherPlayer, 0);
  EXPECT_EQ(supporter.SkullStatus.Value(), game::SkullStatus::WhiteSkull);
  EXPECT_EQ(supporter.WhiteSkullTimer.Value(), 900);
  // The player is both supporter and target here; the red skull must not be replaced by a white
  // one.
  conditions.AddCondition(*haste, &player, 0);  // on oneself
  EXPECT_EQ(OnServer<game::PlayerPvPModule>().SkullStatus.Value(), game::SkullStatus::RedSkull);
}

TEST_F(Conditioned, ClientsMirrorTheActiveConditions) {
  const auto haste = Make<game::SpeedBoostCondition>(ConditionIdentifier::Haste, 20);
  conditions.AddCondition(*haste, nullptr, 0);
  // Gives the change time to reach both clients, the owner's and the onlooker's, before their
  // copies are read.
  world.Frames(5);
  for (auto* client : {&owner, &this->other})
    EXPECT_TRUE(SeenBy<ConditionModule>(*client).Conditions.contains(ConditionIdentifier::Haste));
  // The removal has to travel as well, or the copies would go on showing a condition the server
  // has dropped.
  conditions.RemoveCondition(ConditionIdentifier::Haste);
  world.Frames(5);
  for (auto* client : {&owner, &this->other})
    EXPECT_TRUE(SeenBy<ConditionModule>(*client).Conditions.empty());
}

}  // namespace
