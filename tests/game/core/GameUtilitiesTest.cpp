/*
 * Pins down the helpers in GameUtilities and the engine's rounding functions by tables of inputs
 * and expected results. Most tables place values on both sides of a boundary, so they record where
 * a range ends and which side the boundary belongs to. The random circle is checked by a property
 * of its points, and the timestamps by calling them from several threads at once.
 */
#include "game/core/GameUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Rounding.h"

namespace game {
namespace {

TEST(GameUtilities, FormatsGroupedNumbersInTheNamedCulture) {
  // The culture is named in the call, which decides the separators; floats show two decimals, so
  // 1234.5 ends in 50.
  EXPECT_EQ(GameUtilities::FormatLongNumber(1234567, "en-US"), "1,234,567");
  EXPECT_EQ(GameUtilities::FormatLongNumber(-1234567, "pt-BR"), "-1.234.567");
  EXPECT_EQ(GameUtilities::FormatFloatNumber(1234.5f, "en-US"), "1,234.50");
  EXPECT_EQ(GameUtilities::FormatFloatNumber(1234.5f, "pt-BR"), "1.234,50");
}

TEST(GameUtilities, AbbreviatesLongNumbers) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // Negative values and those under 1000 stay as they are. Above that one decimal is kept and a
  // zero decimal dropped: 1250 is 1.25 thousand and becomes 1.3K. The unit is picked before
  // rounding, so 999999 gives 1000K and not 1M, and B is the largest unit.
  const Case cases[] = {{-5000, "-5000"},   {999, "999"},
                        {1000, "1K"},       {1250, "1.3K"},
                        {999999, "1000K"},  {1000000, "1M"},
                        {1550000, "1.6M"},  {999999999, "1000M"},
                        {1000000000, "1B"}, {1234567890123, "1234.6B"}};
  for (auto [value, text] : cases) EXPECT_EQ(GameUtilities::AbbreviateLongNumber(value), text);
}

TEST(GameUtilities, FormatsTimeFromSeconds) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // Units above the largest one needed are left out, but every smaller one is shown even at zero,
  // so 3600 reads "1h, 0m, 0s". The value 90061 is 86400 + 3600 + 60 + 1, one of each unit.
  const Case cases[] = {{-5, "-5s"},
                        {0, "0s"},
                        {59, "59s"},
                        {60, "1m, 0s"},
                        {3599, "59m, 59s"},
                        {3600, "1h, 0m, 0s"},
                        {86399, "23h, 59m, 59s"},
                        {90061, "1d, 1h, 1m, 1s"},
                        {864000, "10d, 0h, 0m, 0s"}};
  for (auto [seconds, text] : cases) {
    EXPECT_EQ(GameUtilities::FormatTimeFromSeconds(seconds), text) << seconds;
  }
}

TEST(GameUtilities, CapitalizesWords) {
  // Outer spaces are trimmed and everything after the first letter is lowered, including the later
  // words. The next line shows that accented letters change case too.
  EXPECT_EQ(GameUtilities::CapitalizeFirstWord("  hELLO World "), "Hello world");
  EXPECT_EQ(GameUtilities::CapitalizeFirstWord("éLODIE"), "Élodie");
  EXPECT_EQ(GameUtilities::CapitalizeFirstWord(""), "");
  // "of" stays small by default, while "the" does not; passing true as the second argument
  // capitalizes "of" as well.
  EXPECT_EQ(GameUtilities::CapitalizeAll("sword of the KING"), "Sword of The King");
  EXPECT_EQ(GameUtilities::CapitalizeAll("of an ox", true), "Of An Ox");
  // Repeated spaces are kept as they are.
  EXPECT_EQ(GameUtilities::CapitalizeAll("ring  of"), "Ring  of");
  EXPECT_EQ(GameUtilities::CapitalizeAll(""), "");
}

TEST(GameUtilities, ValidatesNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Outer spaces do not count: "  Ann  " passes, while "Al " is still too short. Digits,
  // underscores, hyphens, tabs, double spaces and broken UTF-8 are refused. The letter ÿ (U+00FF)
  // is accepted but its capital Ÿ (U+0178), which lies outside Latin-1, is not.
  const Case cases[] = {
      {"Ann", true},       {"  Ann  ", true},    {"José Silva", true}, {"Ÿvonne", false},
      {"ÿvonne", true},    {"Zoë", true},        {"Al", false},        {"Al ", false},
      {"", false},         {"   ", false},       {"a b c", false},     {"a b", false},
      {"ab c", true},      {"John  Doe", false}, {"John2", false},     {"John_Doe", false},
      {"John-Doe", false}, {"Jo\tDoe", false},   {"\xC3", false},      {"Ann\xC3(", false},
      {"a × b", true},
  };
  for (auto [name, valid] : cases) EXPECT_EQ(GameUtilities::ValidateName(name), valid) << name;
}

TEST(GameUtilities, TranslatesRolesEquipmentTypesAndSlots) {
  // Puts the key it is given in brackets, so a result shows which key was looked up. A plain
  // "none" below therefore did not go through the translation.
  GameUtilities::Translate bracket = [](std::string_view key) {
    return "[" + std::string(key) + "]";
  };
  EXPECT_EQ(GameUtilities::GetRoleText(GuildRole::Captain, bracket), "[captain]");
  // A role without a name is looked up under its number.
  EXPECT_EQ(GameUtilities::GetRoleText(static_cast<GuildRole>(7), bracket), "[7]");
  EXPECT_EQ(GameUtilities::GetEquipmentType(EquipmentType::Any, bracket), "[equipment_type_any]");
  EXPECT_EQ(GameUtilities::GetEquipmentType(EquipmentType::AetherCore, bracket),
            "[equipment_type_aether_core]");
  EXPECT_EQ(GameUtilities::GetEquipmentType(EquipmentType::Arrow, bracket),
            "[equipment_type_arrow]");
  EXPECT_EQ(GameUtilities::GetEquipmentType(EquipmentType::EmptyHands, bracket), "none");
  EXPECT_EQ(GameUtilities::GetEquipmentType(static_cast<EquipmentType>(18), bracket), "none");
  EXPECT_EQ(GameUtilities::GetSlotName(EquipmentSlot::OffHand, bracket),
            "[equipment_slot_off_hand]");
  EXPECT_EQ(GameUtilities::GetSlotName(EquipmentSlot::Finger, bracket), "[equipment_slot_finger]");
  EXPECT_EQ(GameUtilities::GetSlotName(EquipmentSlot::None, bracket), "none");
  EXPECT_EQ(GameUtilities::GetSlotName(static_cast<EquipmentSlot>(-1), bracket), "none");
}

TEST(GameUtilities, ColoursNamesByPlayerType) {
  EXPECT_EQ(GameUtilities::GetPlayerTypeColor(PlayerType::GameMaster),
            (engine::Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(GameUtilities::GetPlayerTypeColor(PlayerType::Player),
            (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  // An unknown player type gets the same white as a normal player.
  EXPECT_EQ(GameUtilities::GetPlayerTypeColor(static_cast<PlayerType>(9)),
            (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(GameUtilities, MapsAnglesAndOffsetsToDirections) {
  struct Case {
    float degrees;
    Direction direction;
  };
  // Top runs from 70 to 110 degrees and Bottom from -70 to -110, both ends included. Right takes
  // what lies between -70 and 70, and Left the remainder on the other side.
  const Case cases[] = {
      {0, Direction::Right},      {69.9f, Direction::Right}, {70, Direction::Top},
      {110, Direction::Top},      {110.1f, Direction::Left}, {180, Direction::Left},
      {-70, Direction::Bottom},   {-110, Direction::Bottom}, {-110.1f, Direction::Left},
      {-69.9f, Direction::Right}, {-180, Direction::Left}};
  for (auto [degrees, direction] : cases) {
    EXPECT_EQ(GameUtilities::AngleToDirection(degrees), direction) << degrees;
  }
  engine::Vector2 caster{3, 3};
  // The offset is (0, 2), an angle of 90 degrees, which falls into the range of Top.
  EXPECT_EQ(GameUtilities::FindTargetDirection(caster, {3, 5}), Direction::Top);
  EXPECT_EQ(GameUtilities::FindTargetDirection(caster, {3, 1}), Direction::Bottom);
  EXPECT_EQ(GameUtilities::FindTargetDirection(caster, {1, 3}), Direction::Left);
  // A target on the caster's own spot has no angle of its own and gives Right, as 0 degrees does.
  EXPECT_EQ(GameUtilities::FindTargetDirection(caster, caster), Direction::Right);
}

TEST(GameUtilities, IsCloseIsStrict) {
  EXPECT_TRUE(GameUtilities::IsClose({0, 0}, {2.9f, 0}, 3));
  EXPECT_FALSE(GameUtilities::IsClose({0, 0}, {3, 0}, 3));
}

TEST(GameUtilities, RandomCircleStaysOnTheCircleAndKeepsDepth) {
  engine::Random random(7);
  for (int i = 0; i < 100; ++i) {
    engine::Vector3 p = GameUtilities::RandomCircle({1, 2, 5}, 3, random);
    // The distance to the centre (1, 2) must equal the radius 3, with a small tolerance for float
    // rounding. The depth is passed through, so it is compared exactly.
    EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 3.0f, 1e-4f);
    EXPECT_EQ(p.z, 5);
  }
}

TEST(GameUtilities, RollsStarRanksAtTheirBoundaries) {
  struct Case {
    float roll;
    StarRankIdentifier rank;
  };
  // The upper bounds 50, 75, 95 and 99.5 belong to the lower rank: 50 is one star, 50.01 two. On
  // an even roll from 0 to 100 five stars come up in 0.5 percent of cases.
  const Case cases[] = {
      {0, StarRankIdentifier::OneStar},        {50, StarRankIdentifier::OneStar},
      {50.01f, StarRankIdentifier::TwoStars},  {75, StarRankIdentifier::TwoStars},
      {95, StarRankIdentifier::ThreeStars},    {99.5f, StarRankIdentifier::FourStars},
      {99.51f, StarRankIdentifier::FiveStars}, {100, StarRankIdentifier::FiveStars}};
  for (auto [roll, rank] : cases) EXPECT_EQ(GameUtilities::StarRankForRoll(roll), rank) << roll;
}

TEST(GameUtilities, GlobalTimestampsAreUniqueAndIncreasingAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 5000;
  // Sized before the threads start, so each thread writes to its own inner vector and the outer
  // one never changes; no lock is needed.
  std::vector<std::vector<int64_t>> stamps(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing t while the threads run.
    threads.emplace_back([&stamps, t] {
      stamps[t].reserve(kPerThread);
      for (int i = 0; i < kPerThread; ++i)
        stamps[t].push_back(GameUtilities::NextGlobalTimestamp());
    });
  }
  // All threads must have ended before their vectors are read.
  for (auto& thread : threads) thread.join();

  std::vector<int64_t> all;
  for (const auto& own : stamps) {
    // Looks for a neighbour pair whose first stamp is equal to or greater than the second; finding
    // none means the stamps of this thread strictly increase.
    EXPECT_TRUE(std::adjacent_find(own.begin(), own.end(), std::greater_equal<>()) == own.end());
    all.insert(all.end(), own.begin(), own.end());
  }
  std::sort(all.begin(), all.end());
  // Sorting brings equal stamps next to each other, so no equal neighbours means that all 40,000
  // differ across the threads.
  EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
  // Ticks since 0001-01-01: any day after 2020 is above this.
  EXPECT_GT(all.front(), 637'000'000'000'000'000);
}

TEST(GameUtilities, PricesPremiumDays) {
  struct Case {
    int32_t days;
    float unitPrice;
    int32_t price;
  };
  // The price is days times unit price, rounded: 7 * 12.857 = 89.999 gives 90, and 365 * 9.5 =
  // 3467.5 gives 3468. The unit price falls at the start of a longer period and applies to all
  // days, so 60 days cost 665 while 59 cost 688.
  const Case cases[] = {{7, 12.857f, 90},   {14, 12.857f, 180}, {15, 12.333f, 185},
                        {30, 11.666f, 350}, {59, 11.666f, 688}, {60, 11.083f, 665},
                        {90, 10.555f, 950}, {180, 10.0f, 1800}, {359, 10.0f, 3590},
                        {360, 9.5f, 3420},  {365, 9.5f, 3468}};
  for (auto [days, unitPrice, price] : cases) {
    // Receives the unit price that was applied. It starts at 0, which no case expects, so a call
    // that left it unset would fail.
    float given = 0;
    EXPECT_EQ(GameUtilities::CalculatePremiumDaysPrice(days, given), price) << days;
    EXPECT_EQ(given, unitPrice) << days;
  }
}

TEST(Rounding, RoundsHalfToEvenAndSaturates) {
  struct Case {
    float value;
    int32_t rounded;
  };
  // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond the range of
  // int32_t stop at its ends and NaN gives 0. The minimum is written as a subtraction because
  // 2147483648 does not fit an int.
  const Case cases[] = {
      {0.5f, 0},         {1.5f, 2},    {2.5f, 2},           {-0.5f, 0},
      {-1.5f, -2},       {2.4999f, 2}, {1e10f, 2147483647}, {-1e10f, -2147483647 - 1},
      {std::nanf(""), 0}};
  for (auto [value, rounded] : cases) EXPECT_EQ(engine::RoundToInt(value), rounded) << value;
  EXPECT_EQ(engine::CeilToInt(1.1f), 2);
  // Rounds towards negative infinity, not towards zero, which would give -1.
  EXPECT_EQ(engine::FloorToInt(-1.1f), -2);
}

TEST(GameUtilities, ComparesColoursByLuminance) {
  // Blue counts as darker than red, and green does not, although each has one full channel.
  EXPECT_TRUE(GameUtilities::IsDarker({0, 0, 1, 1}, {1, 0, 0, 1}));
  EXPECT_FALSE(GameUtilities::IsDarker({0, 1, 0, 1}, {1, 0, 0, 1}));
  // Equal colours are not darker than each other, and the alpha of 0 on the first makes no
  // difference.
  EXPECT_FALSE(GameUtilities::IsDarker({0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace game
