/*
 * Checks the server's statistics component in three ways: its fields reach observers under
 * separate change bits, its update methods hold the vitals within their ranges, and a saved
 * character survives loading and saving. The fixture gives the player a class and a level first,
 * because the maxima used for clamping are worked out from both. Most checks act directly on the
 * server's copy; the one for change bits also runs frames and looks at the copies of both clients.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerClass.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::PlayerStatsModule;
using testing_support::Member;
using testing_support::PlayerTestWorld;

namespace {

// A level-5 character of a class whose maxima are 200 health, 175 mana and 60 stamina.
struct PlayerStats : ::testing::Test, PlayerTestWorld {
  // Each maximum is a base plus level times gain: at level 5 health is 150 + 5 * 10 = 200, mana
  // 150 + 5 * 5 = 175 and stamina 50 + 5 * 2 = 60.
  game::PlayerClass playerClass = [] {
    game::PlayerClass c;
    c.HealthGainPerLevel = 10;
    c.ManaGainPerLevel = 5;
    c.StaminaGainPerLevel = 2;
    return c;
  }();
  PlayerStatsModule& stats = OnServer<PlayerStatsModule>();

  PlayerStats() {
    // The class is handed over by address, so it is a member of the fixture and not a local of
    // this constructor.
    OnServer<game::PlayerAttributeModule>().SetPlayerClass(&playerClass);
    stats.Level = 5;
  }
};

// The helper reads the pending mask straight after a change and then runs frames to send it, so
// the next case starts with a clean mask. Experience gets 5,000,000,000, which does not fit in 32
// bits and would arrive changed if it were cut to that size.
TEST_F(PlayerStats, EachFieldReachesObserversUnderItsOwnBit) {
  testing_support::ExpectEachChangeArrivesUnderItsBit<PlayerStatsModule>(
      *this,
      {{"Alive", Member::Field, 1, [](auto& s) { s.Alive = true; },
        [](const auto& s) { return s.Alive.Value(); }},
       {"PlayerName", Member::Field, 2, [](auto& s) { s.PlayerName = std::string("Ayla"); },
        [](const auto& s) { return s.PlayerName.Value() == "Ayla"; }},
       {"PlayerGender", Member::Field, 4, [](auto& s) { s.PlayerGender = game::Gender::Female; },
        [](const auto& s) { return s.PlayerGender.Value() == game::Gender::Female; }},
       {"Level", Member::Field, 8, [](auto& s) { s.Level = 42; },
        [](const auto& s) { return s.Level.Value() == 42; }},
       {"Experience", Member::Field, 16, [](auto& s) { s.Experience = int64_t{5'000'000'000}; },
        [](const auto& s) { return s.Experience.Value() == 5'000'000'000; }},
       {"Food", Member::Field, 32, [](auto& s) { s.Food = 321; },
        [](const auto& s) { return s.Food.Value() == 321; }},
       {"Health", Member::Field, 64, [](auto& s) { s.Health = 77; },
        [](const auto& s) { return s.Health.Value() == 77; }},
       {"Stamina", Member::Field, 128, [](auto& s) { s.Stamina = 33; },
        [](const auto& s) { return s.Stamina.Value() == 33; }},
       {"Mana", Member::Field, 256, [](auto& s) { s.Mana = 44; },
        [](const auto& s) { return s.Mana.Value() == 44; }}});
}

enum class Vital { Health, Mana, Stamina, Food };

// The field is set to before directly, value goes through the update method, and after is what
// must remain.
struct UpdateCase {
  const char* name;
  Vital vital;
  int32_t before;
  int32_t value;
  int32_t after;
};

// Health and food clamp at 0, while a negative mana or stamina is refused and leaves the value.
constexpr UpdateCase kUpdates[] = {
    {"health within", Vital::Health, 10, 150, 150},
    {"health above the maximum", Vital::Health, 10, 250, 200},
    {"health below 0", Vital::Health, 10, -5, 0},
    {"mana above the maximum", Vital::Mana, 10, 500, 175},
    {"mana below 0", Vital::Mana, 10, -5, 10},
    {"mana to 0", Vital::Mana, 10, 0, 0},
    {"stamina above the maximum", Vital::Stamina, 10, 61, 60},
    {"stamina below 0", Vital::Stamina, 10, -1, 10},
    {"food above 900", Vital::Food, 10, 901, 900},
    {"food below 0", Vital::Food, 10, -1, 0},
};

// Assigning the field bypasses the range check, which lives in the update methods. Starting from
// 10 tells the two outcomes for a negative value apart: 0 means clamped, 10 means refused.
TEST_F(PlayerStats, UpdatesHoldVitalsWithinTheirRanges) {
  for (const UpdateCase& c : kUpdates) {
    int32_t current = 0;
    switch (c.vital) {
      case Vital::Health:
        stats.Health = c.before;
        stats.UpdateHealth(nullptr, c.value);
        current = stats.Health;
        break;
      case Vital::Mana:
        stats.Mana = c.before;
        stats.UpdateMana(c.value);
        current = stats.Mana;
        break;
      case Vital::Stamina:
        stats.Stamina = c.before;
        stats.UpdateStamina(c.value);
        current = stats.Stamina;
        break;
      case Vital::Food:
        stats.Food = c.before;
        stats.UpdateFood(c.value);
        current = stats.Food;
        break;
    }
    EXPECT_EQ(current, c.after) << c.name;
  }
}

// All vitals lie below the level 5 maxima (180 of 200, 170 of 175, 55 of 60), so loading has no
// reason to clamp them and a save must return the same numbers.
game::ApiPlayerResult SavedCharacter() {
  game::ApiPlayerResult saved;
  saved.Name = "Ayla";
  saved.Alive = true;
  saved.Gender = static_cast<int32_t>(game::Gender::Female);
  saved.Level = 5;
  saved.Experience = 900;
  saved.FoodTime = 456;
  saved.Health = 180;
  saved.Mana = 170;
  saved.Stamina = 55;
  return saved;
}

TEST_F(PlayerStats, SaveGivesBackWhatTheLoginFilledWithThePosition) {
  const game::ApiPlayerResult saved = SavedCharacter();
  stats.LoadStats(saved);
  // The position is set after the login, so the record has to take it from the transform. Both
  // numbers are exact in binary, which allows a plain equality check.
  player.transform().SetPosition({12.5f, -3.25f, 0});

  const game::ApiPlayerStatsResource record = stats.StatsRecord();
  EXPECT_EQ(record.Name, saved.Name);
  EXPECT_EQ(record.Alive, saved.Alive);
  EXPECT_EQ(record.Level, saved.Level);
  EXPECT_EQ(record.Experience, saved.Experience);
  EXPECT_EQ(record.Gender, saved.Gender);
  EXPECT_EQ(record.FoodTime, saved.FoodTime);
  EXPECT_EQ(record.Health, saved.Health);
  EXPECT_EQ(record.Mana, saved.Mana);
  EXPECT_EQ(record.Stamina, saved.Stamina);
  EXPECT_EQ(record.PosX, 12.5f);
  EXPECT_EQ(record.PosY, -3.25f);
}

// The saved level must be in place before the vitals are clamped: with the fixture's level 5 still
// in force, 999 health would become 200 instead of 170.
TEST_F(PlayerStats, LoginMeetsVitalsToTheMaximaOfTheSavedLevel) {
  game::ApiPlayerResult saved = SavedCharacter();
  saved.Level = 2;  // maxima 170, 160 and 54
  saved.Health = 999;
  saved.Mana = -1;
  saved.Stamina = 999;
  // A negative mana is refused, so this earlier value stays; 30 cannot be mistaken for a clamp to
  // 0 or to the maximum of 160.
  stats.Mana = 30;
  stats.LoadStats(saved);
  EXPECT_EQ(stats.Health, 170);
  EXPECT_EQ(stats.Mana, 30);
  EXPECT_EQ(stats.Stamina, 54);
}

}  // namespace
