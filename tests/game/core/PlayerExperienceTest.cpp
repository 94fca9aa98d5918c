/*
 * Checks the experience curve and what moves a character along it. The curve tests call static
 * functions and need no world; the others use a fixture with a server engine scope. GainExperience
 * applies the bonuses and ignores the dead, while AddLevelExperience and RemoveLevelExperience
 * change the total directly. From the total follow the level, refilled vitals, a quest and the
 * check of worn equipment. Monster kills enter by the same route, through the player or the owner
 * of a pet.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/game/core/DeathWorld.h"

using game::PlayerStatsModule;
using testing_support::DeathWorld;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct LevelTotal {
  int32_t level;
  int64_t total;
};
// Totals are the experience at which a level begins. Levels of 1 and below have a total of 0
// rather than a negative one.
constexpr LevelTotal kTotals[] = {{-3, 0},      {0, 0},          {1, 0},           {2, 100},
                                  {3, 200},     {4, 400},        {5, 800},         {10, 9'300},
                                  {20, 98'800}, {50, 1'847'300}, {100, 15'694'800}};

TEST(ExperienceCurve, TotalsPerLevelAndTheLevelEachTotalReaches) {
  for (auto [level, total] : kTotals) {
    EXPECT_EQ(PlayerStatsModule::CalculateExperienceToLevelUp(level), total) << level;
    // The total 0 belongs to several rows, so it can't be turned back into one level.
    if (level < 2) continue;
    EXPECT_EQ(PlayerStatsModule::LevelForExperience(total), level) << level;
    // One point less must give the level before: 9'300 is level 10, 9'299 is level 9.
    EXPECT_EQ(PlayerStatsModule::LevelForExperience(total - 1), level - 1) << level;
  }
}

TEST(ExperienceCurve, SaturatesFarBeyondAnyRealLevel) {
  EXPECT_EQ(PlayerStatsModule::CalculateExperienceToLevelUp(std::numeric_limits<int32_t>::max()),
            kMax);
  // The highest level is the last one whose total still fits below the limit. The next level's
  // total is cut to kMax, and having kMax experience doesn't count as reaching it.
  const int32_t highest = PlayerStatsModule::LevelForExperience(kMax);
  EXPECT_GT(highest, 100'000);
  EXPECT_LT(PlayerStatsModule::CalculateExperienceToLevelUp(highest), kMax);
  EXPECT_EQ(PlayerStatsModule::CalculateExperienceToLevelUp(highest + 1), kMax);
}

// The result is a factor, so 1.0 means no bonus. It is still about 1.26 at level 50 and drops to
// 1.0 at 51.
TEST(ExperienceCurve, StarterBonusFadesToNothingAboveLevel50) {
  EXPECT_FLOAT_EQ(PlayerStatsModule::CalculateStarterBonusExp(1), 2.0f);
  EXPECT_NEAR(PlayerStatsModule::CalculateStarterBonusExp(50), 1.26f, 0.005f);
  EXPECT_FLOAT_EQ(PlayerStatsModule::CalculateStarterBonusExp(51), 1.0f);
}

struct Experience : ::testing::Test, DeathWorld {
  engine::Engine::Scope scope{world.server.engine};
};

// One gain: gain is the amount handed in, gained what must arrive. A boost of 0 means no boost,
// not a factor of zero.
struct GainCase {
  const char* name;
  bool isQuest;
  int32_t level;
  bool premium;
  float boost;
  float rate;
  int64_t gain;
  int64_t gained;
};

constexpr GainCase kGains[] = {
    {"quest reward, premium", true, 1, true, 0, 1, 100, 125},
    {"monster kill, premium", false, 1, true, 0, 1, 100, 250},
    {"monster kill", false, 1, false, 0, 1, 100, 200},
    {"quest reward skips the starter bonus", true, 1, false, 0, 1, 100, 100},
    {"no starter bonus above level 50", false, 51, false, 0, 1, 100, 100},
    {"the boost is a factor", true, 1, false, 1.5f, 1, 100, 150},
    {"the game-wide rate", false, 51, false, 0, 0.5f, 100, 50},
    {"quest rewards skip the game-wide rate", true, 51, false, 0, 3, 100, 100},
    {"nothing", false, 1, false, 0, 1, 0, 0},
    {"a negative gain is no loss", false, 1, false, 0, 1, -100, 0},
};

TEST_F(Experience, GainsTakeRateStarterBonusPremiumAndBoost) {
  for (const GainCase& c : kGains) {
    // Earlier rows have added experience, so the level is set anew; otherwise the starter bonus
    // would be that of another level.
    SetLevel(c.level);
    SetPremium(victimObject, c.premium);
    Victim<game::ConditionModule>().ExperienceBoost = c.boost;
    game::GameSettings::Runtime(world.server.engine).ExperienceMultiplier = c.rate;
    const int64_t before = stats().Experience;
    stats().GainExperience(c.gain, c.isQuest);
    EXPECT_EQ(stats().Experience - before, c.gained) << c.name;
  }
}

TEST_F(Experience, TheOwnerHearsOfEachGainInTheSystemChannel) {
  stats().GainExperience(100, false);
  // The line is read from the client's copy of the chat, so it needs some frames to get there.
  world.Frames(5);
  const auto* chat =
      testing_support::JoinedWorld::Seen<game::PlayerChatModule>(victimClient, victimObject);
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->LastSystemLine().key, "experience_gained_message");
  // The message names the amount credited after the bonuses, here 100 doubled at level 1, not the
  // amount passed in.
  EXPECT_EQ(chat->LastSystemLine().args, std::vector<std::string>{"200"});
}

TEST_F(Experience, ADeadCharacterGainsNothing) {
  stats().Alive = false;
  stats().GainExperience(100, true);
  EXPECT_EQ(stats().Experience, 0);
}

TEST_F(Experience, SeveralLevelsAtOnceRefillTheVitalsAndPastLevel9GiveTheCaptainsQuest) {
  // The vitals are lowered first so that the refill can be seen.
  stats().UpdateHealth(nullptr, 10);
  stats().UpdateMana(0);
  stats().UpdateStamina(0);
  stats().AddLevelExperience(PlayerStatsModule::CalculateExperienceToLevelUp(9) + 5);
  EXPECT_EQ(stats().Level, 9);
  // The maxima of level 9. Compared with level 5 (200, 175 and 60) that is 10 health, 5 mana and 2
  // stamina more per level.
  EXPECT_EQ(stats().Health, 240);
  EXPECT_EQ(stats().Mana, 195);
  EXPECT_EQ(stats().Stamina, 68);
  auto& quests = Victim<game::PlayerQuestModule>();
  EXPECT_FALSE(quests.OngoingQuests.Contains(game::QuestIdentifier::MeetCaptainPollock));

  // The call takes an amount to add, so what the character already has is subtracted to land
  // exactly on the start of level 12.
  stats().AddLevelExperience(PlayerStatsModule::CalculateExperienceToLevelUp(12) -
                             stats().Experience);
  EXPECT_EQ(stats().Level, 12);
  EXPECT_TRUE(quests.OngoingQuests.Contains(game::QuestIdentifier::MeetCaptainPollock));
}

TEST_F(Experience, SumsSaturateInsteadOfWrapping) {
  // Exact doubling would give kMax - 1. A floating-point factor can't hold that number and rounds
  // it up to 2^63, one past the limit, so the result has to be cut to kMax.
  stats().GainExperience(kMax / 2, false);  // doubled by the starter bonus
  EXPECT_EQ(stats().Experience, kMax);
  stats().GainExperience(kMax, true);
  EXPECT_EQ(stats().Experience, kMax);
  EXPECT_EQ(stats().Level, PlayerStatsModule::LevelForExperience(kMax));
}

TEST_F(Experience, LosingLevelsUnequipsWhatBecameTooStrongAndStopsAtLevel1) {
  SetLevel(5);
  // The 300 left lie between 200 for level 3 and 400 for level 4. Two levels are lost in one call,
  // yet the equipment is checked once.
  stats().RemoveLevelExperience(500);  // 300 left: level 3
  EXPECT_EQ(stats().Level, 3);
  EXPECT_EQ(stats().Experience, 300);
  EXPECT_EQ(inventory().unequipRequests, 1);
  stats().RemoveLevelExperience(10'000);
  EXPECT_EQ(stats().Level, 1);
  EXPECT_EQ(stats().Experience, 0);
}

TEST_F(Experience, AMonsterKillCountsForThePlayerOrForTheOwnerOfThePet) {
  SetPremium(victimObject, true);
  auto& monster =
      world.server.engine.CreateObject("Monster").AddComponent<testing_support::TestMonster>();
  monster.TakeDamage(victimObject, 10);
  EXPECT_EQ(stats().Experience, 250);

  // The first kill's 250 points have raised the level to 3. Back at level 1 with no experience,
  // the second kill earns the same 250.
  SetLevel(1);
  auto& pet = world.server.engine.CreateObject("Pet").AddComponent<testing_support::TestPet>();
  pet.owner = &victimObject;
  auto& second =
      world.server.engine.CreateObject("Monster").AddComponent<testing_support::TestMonster>();
  // A hit of 10 killed the first monster, so 4 must earn nothing and the following 6 complete the
  // kill.
  second.TakeDamage(pet.gameObject(), 4);
  EXPECT_EQ(stats().Experience, 0) << "not dead yet";
  second.TakeDamage(pet.gameObject(), 6);
  EXPECT_EQ(stats().Experience, 250);
}

}  // namespace
