#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerClass.h"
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
  attributes.LoadAttributes({{.AttributeId = 1, .Level = 3, .Experience = 0},
                             {.AttributeId = 4, .Level = 25, .Experience = 987'654'321'000},
                             {.AttributeId = 1, .Level = 40, .Experience = 5}});

  EXPECT_EQ(*attributes.Attributes.TryGet(AttributeType::Melee),
            (PlayerAttribute{.AttributeType = AttributeType::Melee, .Experience = 0, .Level = 10}));
  EXPECT_EQ(attributes.Attributes.TryGet(AttributeType::Distance)->Level, 25);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved twice"));

  const auto records = attributes.AttributeRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].AttributeId, 4);
  EXPECT_EQ(records[1].Experience, 987'654'321'000);
  EXPECT_EQ(records[1].Level, 25);
}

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

TEST_F(PlayerAttributes, MaximaFollowLevelClassAndBoosts) {
  game::PlayerClass playerClass;
  playerClass.HealthGainPerLevel = 12;
  playerClass.ManaGainPerLevel = 6;
  playerClass.StaminaGainPerLevel = 3;
  attributes.SetPlayerClass(&playerClass);
  auto& stats = OnServer<game::PlayerStatsModule>();
  auto& conditions = OnServer<game::ConditionModule>();
  for (const MaximaCase& c : kMaxima) {
    stats.Level = c.level;
    conditions.HealthBoost = c.healthBoost;
    conditions.ManaBoost = c.manaBoost;
    conditions.StaminaBoost = c.staminaBoost;
    EXPECT_EQ(attributes.MaxHealth(), c.maxHealth) << c.name;
    EXPECT_EQ(attributes.MaxMana(), c.maxMana) << c.name;
    EXPECT_EQ(attributes.MaxStamina(), c.maxStamina) << c.name;
  }
}

}  // namespace
