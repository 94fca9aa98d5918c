/*
 * Checks how a player's attributes are loaded, trained, lost and turned into maxima, speed and
 * other derived values. Tables of cases pin the formulas, and each loop sets the inputs it varies
 * before it reads the result. PlayerAttributes works on a bare player, while TrainedAttributes
 * adds a class, two trained attributes and gear whose bonuses can be set at will. The experience
 * rules are static functions and are tested without a world. Tests of recovery and food advance
 * time through world.Frames, whose steps of 0.25 seconds add up exactly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/combat/PlayerCombatModule.h"
#include "tests/game/combat/CombatTestWorld.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::AttributeType;
using game::PlayerAttribute;
using game::PlayerAttributeModule;
using testing_support::Member;

namespace {

struct PlayerAttributes : ::testing::Test, testing_support::PlayerTestWorld {
  PlayerAttributeModule& attributes = OnServer<PlayerAttributeModule>();
};

TEST_F(PlayerAttributes, AttributesReachObserversAsTheirCollection) {
  const PlayerAttribute magic{
      .AttributeType = AttributeType::Magic, .Experience = 1234, .Level = 17};
  testing_support::ExpectEachChangeArrivesUnderItsBit<PlayerAttributeModule>(
      *this, {{"Attributes", Member::Collection, 1,
               [&](auto& a) { a.Attributes.Add(AttributeType::Magic, magic); },
               [&](const auto& a) {
                 const PlayerAttribute* seen = a.Attributes.TryGet(AttributeType::Magic);
                 return seen && *seen == magic;
               }}});
}

TEST_F(PlayerAttributes, LoginRaisesLowLevelsAndKeepsTheFirstOfARepeatedType) {
  engine::ScopedLogCapture log;
  // Id 1 is loaded as Melee and id 4 as Distance. Level 3 is lifted to the minimum of 10, and the
  // second entry for id 1 is dropped with a warning, so its level 40 must not show up. The large
  // experience value does not fit in 32 bits and so guards the width of the stored number.
  attributes.LoadAttributes({{.AttributeId = 1, .Level = 3, .Experience = 0},
                             {.AttributeId = 4, .Level = 25, .Experience = 987'654'321'000},
                             {.AttributeId = 1, .Level = 40, .Experience = 5}});

  EXPECT_EQ(*attributes.Attributes.TryGet(AttributeType::Melee),
            (PlayerAttribute{.AttributeType = AttributeType::Melee, .Experience = 0, .Level = 10}));
  EXPECT_EQ(attributes.Attributes.TryGet(AttributeType::Distance)->Level, 25);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved twice"));

  const auto records = attributes.AttributeRecords();
  // Three records went in and two come out, as the repeated type was not kept.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].AttributeId, 4);
  EXPECT_EQ(records[1].Experience, 987'654'321'000);
  EXPECT_EQ(records[1].Level, 25);
}

// One row of inputs and the three maxima they give. The boosts are percentages of the maximum
// reached by level.
struct MaximaCase {
  const char* name;
  int32_t level;
  int32_t healthBoost;
  int32_t manaBoost;
  float staminaBoost;
  int32_t maxHealth, maxMana, maxStamina;
};

// Gains per level: 12 health, 6 mana, 3 stamina. Boosts round half to even.
constexpr MaximaCase kMaxima[] = {
    {"base values at level 0", 0, 0, 0, 0, 150, 150, 50},
    {"gains per level", 10, 0, 0, 0, 270, 210, 80},
    {"boosts in percent", 10, 10, 50, 25, 297, 315, 100},
    {"halves round to even, up", 0, 25, 25, 0, 188, 188, 50},
    {"halves round to even, down", 1, 25, 0, 50, 202, 156, 79},
    {"a broken level saturates", INT_MAX, 0, 0, 0, INT_MAX, INT_MAX, INT_MAX},
};

// The boost is rounded on its own and then added. At level 1, health is 162 and 25 % of it is
// 40.5, rounded to 40, which makes 202. Stamina is 53 and half of it is 26.5, rounded to 26, which
// makes 79; rounding the sum 79.5 to even would give 80 instead.
TEST_F(PlayerAttributes, MaximaFollowLevelClassAndBoosts) {
  game::PlayerClass playerClass;
  playerClass.HealthGainPerLevel = 12;
  playerClass.ManaGainPerLevel = 6;
  playerClass.StaminaGainPerLevel = 3;
  attributes.SetPlayerClass(&playerClass);
  auto& stats = OnServer<game::PlayerStatsModule>();
  auto& conditions = OnServer<game::ConditionModule>();
  for (const MaximaCase& c : kMaxima) {
    // All four inputs are written for each row, so no boost leaks into the next one.
    stats.Level = c.level;
    conditions.HealthBoost = c.healthBoost;
    conditions.ManaBoost = c.manaBoost;
    conditions.StaminaBoost = c.staminaBoost;
    EXPECT_EQ(attributes.MaxHealth(), c.maxHealth) << c.name;
    EXPECT_EQ(attributes.MaxMana(), c.maxMana) << c.name;
    EXPECT_EQ(attributes.MaxStamina(), c.maxStamina) << c.name;
  }
}

using game::PlayerClassIdentifier;

// The total experience a class needs to hold a level in one attribute, counted from level 10,
// where the need is 0.
struct NeedCase {
  PlayerClassIdentifier playerClass;
  AttributeType type;
  int32_t level;
  int64_t need;
};

// The rows fit a base times a growth factor to the power of level - 9, cut to a whole number and
// then multiplied by level - 10. For level 11 and growth 3 that is 50 x 9 x 1 = 450. For the
// Warrior at level 12 it is 66 x 2 = 132; cutting after the multiplication would give 133. The
// last row is too large for 64 bits and has to stop at the highest value.
constexpr NeedCase kNeeds[] = {
    {PlayerClassIdentifier::Fighter, AttributeType::Melee, 5, 0},
    {PlayerClassIdentifier::Fighter, AttributeType::Melee, 10, 0},
    {PlayerClassIdentifier::Fighter, AttributeType::Melee, 11, 60},   // trunc(50 x 1.21)
    {PlayerClassIdentifier::Warrior, AttributeType::Melee, 12, 132},  // trunc(66.55) x 2
    {PlayerClassIdentifier::Wizard, AttributeType::Magic, 11, 72},
    {PlayerClassIdentifier::Scout, AttributeType::Distance, 11, 36},
    {PlayerClassIdentifier::Cleric, AttributeType::Shielding, 11, 225},
    {PlayerClassIdentifier::Recruit, AttributeType::Taming, 11, 675},  // other classes grow by 3
    {PlayerClassIdentifier::Fighter, AttributeType::None, 11, 450},  // other types: 50, by 3
    {PlayerClassIdentifier::Recruit, AttributeType::Magic, 100000, INT64_MAX},
};

TEST(AttributeExperience, NeedFollowsClassAndAttribute) {
  for (const NeedCase& c : kNeeds)
    EXPECT_EQ(PlayerAttributeModule::ExperienceForLevel(c.playerClass, c.type, c.level), c.need)
        << static_cast<int>(c.playerClass) << "/" << static_cast<int>(c.type) << "/" << c.level;
}

// AddExperience and RemoveExperience change the attribute passed in and return how many levels
// were gained or lost, the loss as a positive number.
TEST(AttributeExperience, LevelsFollowExperienceBothWaysAndNeverFallBelowTen) {
  const auto fighter = PlayerClassIdentifier::Fighter;
  PlayerAttribute melee{.AttributeType = AttributeType::Melee, .Experience = 0, .Level = 10};
  // Level 11 needs 60 in total, so 59 falls one short and the next point reaches it.
  EXPECT_EQ(PlayerAttributeModule::AddExperience(fighter, melee, 59), 0);
  EXPECT_EQ(PlayerAttributeModule::AddExperience(fighter, melee, 1), 1);
  EXPECT_EQ(melee.Level, 11);
  EXPECT_EQ(PlayerAttributeModule::AddExperience(fighter, melee, 36), 0);
  // Progress is measured between the two thresholds: with 96 in total it is (96 - 60) / (132 - 60)
  // = 0.5.
  EXPECT_FLOAT_EQ(PlayerAttributeModule::LevelProgress(fighter, melee), 0.5f);
  EXPECT_EQ(PlayerAttributeModule::AddExperience(fighter, melee, 36), 1);
  EXPECT_EQ(melee.Level, 12);

  // 132 - 1 = 131 is below the need of level 12, so a single point costs a level.
  EXPECT_EQ(PlayerAttributeModule::RemoveExperience(fighter, melee, 1), 1);
  EXPECT_EQ(melee.Level, 11);
  // More is taken than is there: experience stops at 0 and the level at 10.
  EXPECT_EQ(PlayerAttributeModule::RemoveExperience(fighter, melee, 1000), 1);
  EXPECT_EQ(melee.Experience, 0);
  EXPECT_EQ(melee.Level, 10);
  EXPECT_EQ(PlayerAttributeModule::RemoveExperience(fighter, melee, 1), 0);
  EXPECT_EQ(melee.Level, 10);

  PlayerAttribute huge{.AttributeType = AttributeType::Magic, .Experience = 0, .Level = 10};
  PlayerAttributeModule::AddExperience(fighter, huge, INT64_MAX);
  // The second addition would overflow a signed 64-bit number; the sum has to stay at the highest
  // value.
  PlayerAttributeModule::AddExperience(fighter, huge, INT64_MAX);
  EXPECT_EQ(huge.Experience, INT64_MAX);
}

// A living level 10 Fighter with Melee at 10 and Distance at 11. The recovery speeds are the
// seconds between two recoveries, and the speed gain feeds the table of speeds further down.
struct TrainedAttributes : ::testing::Test, testing_support::CombatTestWorld {
  PlayerAttributeModule& attributes = OnServer<PlayerAttributeModule>();
  game::PlayerStatsModule& stats = OnServer<game::PlayerStatsModule>();
  game::PlayerClass fighter = [] {
    game::PlayerClass c;
    c.PlayerClassId = PlayerClassIdentifier::Fighter;
    c.HealthRecoverySpeed = 2;
    c.ManaRecoverySpeed = 1.5f;
    c.StaminaRecoverySpeed = 1;
    c.SpeedGainPerLevel = 2;
    return c;
  }();

  TrainedAttributes() {
    // The class is handed over by address. It is a member, so it is complete before this body runs
    // and lives as long as the fixture.
    attributes.SetPlayerClass(&fighter);
    stats.Alive = true;
    stats.Level = 10;
    attributes.LoadAttributes({{.AttributeId = 1, .Level = 10, .Experience = 0},
                               {.AttributeId = 4, .Level = 11, .Experience = 1000}});
  }
  // Both helpers dereference the result of TryGet unchecked, so they may be asked only for the
  // loaded types, Melee and Distance.
  int64_t Experience(AttributeType type) { return attributes.Attributes.TryGet(type)->Experience; }
  int32_t LevelOf(AttributeType type) { return attributes.Attributes.TryGet(type)->Level; }
};

// The first hit of a pair is merely counted, and the second brings in its own experience.
TEST_F(TrainedAttributes, EverySecondQualifyingHitTrains) {
  attributes.AddExperienceToAttribute(AttributeType::Melee, 60);
  EXPECT_EQ(Experience(AttributeType::Melee), 0);
  attributes.AddExperienceToAttribute(AttributeType::Melee, 60);
  EXPECT_EQ(Experience(AttributeType::Melee), 60);
  EXPECT_EQ(LevelOf(AttributeType::Melee), 11);
  // Gives the new level time to reach the other player's client.
  world.Frames(5);
  EXPECT_EQ(SeenBy<PlayerAttributeModule>(other).Attributes.TryGet(AttributeType::Melee)->Level, 11);

  // A hit worth 0 must not count as the first of a pair. If it did, the next call would already
  // train and the total would be 65 one call too early.
  attributes.AddExperienceToAttribute(AttributeType::Melee, 0);  // no hit at all
  attributes.AddExperienceToAttribute(AttributeType::Melee, 5);
  EXPECT_EQ(Experience(AttributeType::Melee), 60);
  attributes.AddExperienceToAttribute(AttributeType::Melee, 5);
  EXPECT_EQ(Experience(AttributeType::Melee), 65);
}

TEST_F(TrainedAttributes, NoTrainingWhileDeadOrOnAProtectionZone) {
  stats.Alive = false;
  // Four calls are enough for two trained hits, so a missing check would show as 20 experience.
  for (int i = 0; i < 4; ++i) attributes.AddExperienceToAttribute(AttributeType::Melee, 10);
  stats.Alive = true;
  OnServer<game::PlayerCombatModule>().IsOnProtectionZone = true;
  for (int i = 0; i < 4; ++i) attributes.AddExperienceToAttribute(AttributeType::Melee, 10);
  EXPECT_EQ(Experience(AttributeType::Melee), 0);
  // Training has neither the zone check nor the pairing: the first call counts in full while the
  // player still stands in the zone.
  attributes.AddExperienceToAttributeFromTraining(AttributeType::Melee, 10);
  EXPECT_EQ(Experience(AttributeType::Melee), 10);
}

// One death: whether the player has premium, which amulet was taken, and what is left of 1000
// Distance experience.
struct LossCase {
  const char* name;
  bool premium;
  game::ItemIdentifier amulet;
  int64_t distanceLeft;
};

// 10 % of 1000 experience, less 30 % with premium, 28 % or 56 % with the amulet the death took.
constexpr LossCase kLosses[] = {
    {"plain", false, game::ItemIdentifier::None, 900},
    {"premium", true, game::ItemIdentifier::None, 930},
    {"blessed amulet", false, game::ItemIdentifier::BlessedAmulet, 928},
    {"premium and divine amulet", true, game::ItemIdentifier::DivineAmulet, 986},
};

// The reductions are added up, not applied one after the other. Premium and the divine amulet take
// off 30 + 56 = 86 % of the 100 points, so 14 are lost and 986 remain; applied in turn they would
// leave a loss of about 31.
TEST_F(TrainedAttributes, DeathTakesAShareOfEveryAttributeLessWithPremiumAndAmulets) {
  for (const LossCase& c : kLosses) {
    // Restores the full amount, as the loss of the previous case would otherwise carry over.
    attributes.Attributes.Set(AttributeType::Distance,
                              {.AttributeType = AttributeType::Distance, .Experience = 1000,
                               .Level = 11});
    gear.premium = c.premium;
    attributes.LooseExperienceInAllAttributes(10, c.amulet);
    EXPECT_EQ(Experience(AttributeType::Distance), c.distanceLeft) << c.name;
  }
  EXPECT_EQ(Experience(AttributeType::Melee), 0);  // nothing to lose
  gear.premium = false;
  // A loss of 100 % takes the 986 left by the last case, and the level falls back to the minimum.
  attributes.LooseExperienceInAllAttributes(100, game::ItemIdentifier::None);
  EXPECT_EQ(Experience(AttributeType::Distance), 0);
  EXPECT_EQ(LevelOf(AttributeType::Distance), 10);
}

// Each pool has its own interval: health 2 s, mana 1.5 s and stamina 1 s. The mana expected at 3 s
// is missing because the food runs out first when both fall due in the same frame. One mana
// recovery adds 2, one of health or stamina adds 1.
TEST_F(TrainedAttributes, RecoveryNeedsFoodWhileFoodKeepsItsOwnTimer) {
  stats.Food = 3;
  stats.Health = 100;
  stats.Mana = 100;
  stats.Stamina = 10;
  world.Frames(40, 0.25);  // ten seconds; food runs out after three
  EXPECT_EQ(stats.Food.Value(), 0);
  EXPECT_EQ(stats.Health.Value(), 101);  // at 2 s; at 4, 6, 8 and 10 s there is no food
  EXPECT_EQ(stats.Mana.Value(), 102);    // at 1.5 s; at 3 s the food is gone
  EXPECT_EQ(stats.Stamina.Value(), 12);  // at 1 and 2 s

  stats.Alive = false;
  stats.Food = 5;
  // Three seconds pass, yet a dead player eats nothing.
  world.Frames(12, 0.25);
  EXPECT_EQ(stats.Food.Value(), 5);
}

// Only the owner shows its food: the others hear of the countdown with the component's next
// other change (here a meal), not every second.
TEST_F(TrainedAttributes, TheOwnerFollowsTheFoodEachSecondTheOthersWithItsNextChange) {
  // Full pools leave nothing to recover. A recovery would change the component and carry the
  // current food to the other client as well, spoiling the check that it still sees 100.
  stats.Health = stats.MaxHealth();
  stats.Mana = stats.MaxMana();
  stats.Stamina = stats.MaxStamina();
  stats.Food = 100;
  world.Frames(10);
  const auto food = [&](testing_support::JoinedWorld::Client& c) {
    return SeenBy<game::PlayerStatsModule>(c).Food.Value();
  };
  ASSERT_EQ(food(other), 100);
  for (int second = 0; second < 5; ++second) {
    // One second per round, so the owner's copy is compared after every step of the countdown.
    world.Frames(4, 0.25);
    EXPECT_EQ(food(owner), stats.Food.Value());
  }
  EXPECT_LT(stats.Food.Value(), 99);
  EXPECT_EQ(food(other), 100);
  // The meal is a change that everyone is told of, and the food value that goes with it includes
  // the seconds already counted down.
  stats.AddToFood(50);
  world.Frames(10);
  EXPECT_EQ(food(other), stats.Food.Value());
  EXPECT_EQ(food(owner), stats.Food.Value());
}

// Velocity and slow are percentages, overCapacity counts slots, while boost and adjusted are added
// as plain speed.
struct SpeedCase {
  const char* name;
  bool alive;
  int32_t level, velocity;
  float slow;
  int32_t overCapacity, boost;
  float adjusted;
  int32_t speed;
};

// 110 + 2 per level.
constexpr SpeedCase kSpeeds[] = {
    {"level and class", true, 10, 0, 0, 0, 0, 0, 130},
    {"dead", false, 10, 0, 0, 0, 0, 0, 0},
    {"velocity sigil", true, 10, 10, 0, 0, 0, 0, 143},
    {"slowed by half", true, 10, 0, 50, 0, 0, 0, 65},
    {"four slots over capacity", true, 10, 0, 0, 4, 0, 0, 104},
    {"overweight counts at most twenty slots", true, 10, 0, 0, 30, 0, 0, 0},
    {"condition boost", true, 10, 0, 0, 0, 25, 0, 155},
    {"equipment speed rounds half to even", true, 10, 0, 0, 0, 0, 10.5f, 140},
    {"base speed capped at 300", true, 200, 0, 0, 0, 0, 0, 300},
    {"full speed capped at 400", true, 200, 0, 0, 0, 200, 0, 400},
    {"never negative", true, 10, 0, 150, 0, 0, 0, 0},
};

// With a base of 110 + 2 x 10 = 130, a velocity of 10 gives 143 and a slow of 50 gives 65. Each
// slot over capacity costs 5 %, so four leave 104 and twenty leave nothing. Level 200 would reach
// 510 but is capped at 300; the boost of 200 is added after that cap and the sum of 500 is capped
// again at 400.
TEST_F(TrainedAttributes, SpeedFollowsLevelGearAndConditions) {
  auto& conditions = OnServer<game::ConditionModule>();
  for (const SpeedCase& c : kSpeeds) {
    stats.Alive = c.alive;
    stats.Level = c.level;
    gear.sigils[game::SigilIdentifier::Velocity] = c.velocity;
    conditions.SlowSpeedModifier = c.slow;
    gear.overCapacity = c.overCapacity;
    conditions.SpeedBoost = c.boost;
    gear.speed = c.adjusted;
    EXPECT_EQ(attributes.Speed(), c.speed) << c.name;
  }
}

// Gear is added to the trained level: Distance 11 + 4 = 15. The dodge sigil adds 3 to a base of 5
// and leaves the critical chance alone. An attribute that was not loaded reads as 0 instead of the
// minimum of 10.
TEST_F(TrainedAttributes, GearAddsToAttributesDodgeAndMaximumHealth) {
  gear.bonus[AttributeType::Distance] = 4;
  gear.sigils[game::SigilIdentifier::Dodge] = 3;
  gear.sigils[game::SigilIdentifier::Life] = 10;
  // Level 0 leaves just the base health of 150, on which the sigil works before the condition's
  // boost.
  stats.Level = 0;
  OnServer<game::ConditionModule>().HealthBoost = 10;
  EXPECT_EQ(attributes.Distance(), 15);
  EXPECT_EQ(attributes.Melee(), 10);
  EXPECT_EQ(attributes.Taming(), 0);  // never held
  EXPECT_EQ(attributes.Dodge(), 8);
  EXPECT_EQ(attributes.CriticalChance(), 5);
  EXPECT_EQ(attributes.MaxHealth(), 181);  // 150 + 15, then 16.5 rounds to 16
}

}  // namespace
