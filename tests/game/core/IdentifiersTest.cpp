/*
 * Checks the conversions between enumeration values, their int32_t numbers and their names.
 * kNamedNumbers holds hand-picked pairs, while kEnumerations states the complete set of numbers
 * expected of an enumeration and is compared with the table that TableOf returns. Case and Numbers
 * hide the enumeration type behind plain function pointers, so a single loop can run over rows of
 * different types. The last three tests use the enumerators directly, to pin their numbers and to
 * check NameOf and refused input.
 */
#include "game/core/Identifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

// Number, name and the enumeration they belong to, as a callable pair of lookups.
struct NamedNumber {
  // Appears only in the failure trace; no lookup depends on it.
  const char* enumeration;
  int32_t number;
  const char* name;  // empty: names no member
  std::string (*toString)(int32_t);
  bool (*parse)(std::string_view, int32_t&);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// NamedNumber. E is fixed by the template argument, so the row itself needs no type parameter.
template <typename E>
NamedNumber Case(const char* enumeration, int32_t number, const char* name) {
  return {enumeration, number, name, [](int32_t n) { return ToString(static_cast<E>(n)); },
          [](std::string_view text, int32_t& out) {
            // Parsing goes into a local first, so `out` keeps its previous content when TryParse
            // refuses the text.
            E value{};
            if (!TryParse(text, value)) return false;
            out = static_cast<int32_t>(value);
            return true;
          }};
}

// Rows with an empty name sit on numbers without a member, mostly right beside a run: abilities 14
// and 28 are the two ends of the gap between 13 and 29, and item 365 follows the last item, 364.
// HudSize -1 covers a negative number.
const NamedNumber kNamedNumbers[] = {
    Case<ItemIdentifier>("Item", 0, "None"),
    Case<ItemIdentifier>("Item", 14, "GoldCoin"),
    Case<ItemIdentifier>("Item", 364, "StarterTeleportScroll"),
    Case<ItemIdentifier>("Item", 365, ""),
    Case<AbilityIdentifier>("Ability", 13, "VampiricTouch"),
    Case<AbilityIdentifier>("Ability", 14, ""),
    Case<AbilityIdentifier>("Ability", 28, ""),
    Case<AbilityIdentifier>("Ability", 29, "HolyStrike"),
    Case<AbilityIdentifier>("Ability", 73, "ZeussGaze"),
    Case<AbilityIdentifier>("Ability", 10000, "MonsterFireScratch"),
    Case<AbilityIdentifier>("Ability", 10017, "MonsterHealing"),
    Case<AbilityIdentifier>("Ability", 10018, ""),
    Case<AbilityIdentifier>("Ability", 20000, "PetImpact"),
    Case<AbilityIdentifier>("Ability", 20012, "CollectLoot"),
    Case<EffectIdentifier>("Effect", 72, "ZeussGaze"),
    Case<MonsterIdentifier>("Monster", 51, "DemonLord"),
    Case<MonsterIdentifier>("Monster", 52, ""),
    Case<MonsterIdentifier>("Monster", 5001, "Azkareth"),
    Case<MonsterIdentifier>("Monster", 10001, "Pupeto"),
    Case<MonsterIdentifier>("Monster", 10002, "Daragras"),
    Case<HuntIdentifier>("Hunt", 43, "BeholderHunt"),
    Case<NpcIdentifier>("Npc", 28, "CaptainNorrisIbyra"),
    Case<ConditionIdentifier>("Condition", 0, ""),
    Case<ConditionIdentifier>("Condition", 5, "Protection"),
    Case<ConditionIdentifier>("Condition", 15, "LoginProtection"),
    Case<ConditionIdentifier>("Condition", 25, "Haste"),
    Case<ChestIdentifier>("Chest", 0, "RukoraUnderground1"),
    Case<ChestIdentifier>("Chest", 12, "RukoraUnderground5"),
    Case<OutfitIdentifier>("Outfit", 16, "SuperTamberWarrior"),
    Case<SigilIdentifier>("Sigil", 10, "ManaLeech"),
    Case<PetIdentifier>("Pet", 9, "Pestis"),
    Case<PlayerClassIdentifier>("PlayerClass", 9, "Cleric"),
    Case<QuestIdentifier>("Quest", 8, "MeetCaptainPollock"),
    Case<StarRankIdentifier>("StarRank", 5, "FiveStars"),
    Case<TitleIdentifier>("Title", 4, "Founder"),
    Case<ProjectileIdentifier>("Projectile", 2, "WoodenArrow"),
    Case<EquipmentType>("EquipmentType", 17, "Arrow"),
    Case<EquipmentSlot>("EquipmentSlot", 11, "Finger"),
    Case<PlayerType>("PlayerType", 3, "Administrator"),
    Case<SkullStatus>("SkullStatus", 3, "BlackSkull"),
    Case<ChatChannel>("ChatChannel", 5, "Guild"),
    Case<GuildRole>("GuildRole", 2, "Leader"),
    Case<Direction>("Direction", 3, "Right"),
    Case<OutfitSlot>("OutfitSlot", 8, "MainHand"),
    Case<CredentialType>("CredentialType", 2, "Email"),
    Case<HudSize>("HudSize", 4, "VeryLarge"),
    Case<HudSize>("HudSize", -1, ""),
};

// Each enumeration's numbers, as runs of consecutive members: every number of a run names a
// member, and no other number does.
struct Enumeration {
  const char* name;
  // Both ends are inclusive, so a lone member is written as {5001, 5001}.
  std::vector<std::pair<int32_t, int32_t>> runs;
  // A function rather than a reference, so the table is fetched when the test runs and not while
  // kEnumerations is being initialised.
  const engine::EnumTable& (*table)();
  std::string (*toString)(int32_t);
  bool (*parse)(std::string_view, int32_t&);
};

// Borrows the two conversion functions from Case; the number 0 and the empty name passed there are
// thrown away.
template <typename E>
Enumeration Numbers(const char* name, std::vector<std::pair<int32_t, int32_t>> runs) {
  NamedNumber lookups = Case<E>(name, 0, "");
  // E{} is there for its type, to select the right TableOf. Its value need not be a member:
  // ConditionIdentifier starts at 1 and still gets its table this way.
  return {name, std::move(runs), []() -> const engine::EnumTable& { return TableOf(E{}); },
          lookups.toString, lookups.parse};
}

// A member added to or removed from an enumeration needs its run changed here too, or the
// comparison of number sets fails.
const Enumeration kEnumerations[] = {
    Numbers<ItemIdentifier>("ItemIdentifier", {{0, 364}}),
    Numbers<AbilityIdentifier>("AbilityIdentifier",
                               {{0, 13}, {29, 73}, {10000, 10017}, {20000, 20012}}),
    Numbers<EffectIdentifier>("EffectIdentifier", {{0, 72}}),
    Numbers<MonsterIdentifier>("MonsterIdentifier", {{0, 51}, {5001, 5001}, {10001, 10002}}),
    Numbers<HuntIdentifier>("HuntIdentifier", {{0, 51}}),
    Numbers<NpcIdentifier>("NpcIdentifier", {{0, 28}}),
    Numbers<ConditionIdentifier>("ConditionIdentifier", {{1, 25}}),
    Numbers<OutfitIdentifier>("OutfitIdentifier", {{0, 16}}),
    Numbers<ChestIdentifier>("ChestIdentifier", {{0, 12}}),
    Numbers<SigilIdentifier>("SigilIdentifier", {{0, 10}}),
    Numbers<PetIdentifier>("PetIdentifier", {{0, 9}}),
    Numbers<PlayerClassIdentifier>("PlayerClassIdentifier", {{0, 9}}),
    Numbers<QuestIdentifier>("QuestIdentifier", {{0, 8}}),
    Numbers<StarRankIdentifier>("StarRankIdentifier", {{0, 5}}),
    Numbers<TitleIdentifier>("TitleIdentifier", {{0, 4}}),
    Numbers<ProjectileIdentifier>("ProjectileIdentifier", {{0, 2}}),
    Numbers<AttributeType>("AttributeType", {{0, 5}}),
    Numbers<EquipmentType>("EquipmentType", {{0, 17}}),
    Numbers<EquipmentSlot>("EquipmentSlot", {{0, 11}}),
    Numbers<PlayerType>("PlayerType", {{0, 3}}),
    Numbers<CombatMode>("CombatMode", {{0, 2}}),
    Numbers<SkullStatus>("SkullStatus", {{0, 3}}),
    Numbers<ServerType>("ServerType", {{0, 1}}),
    Numbers<ChatChannel>("ChatChannel", {{0, 5}}),
    Numbers<GuildRole>("GuildRole", {{0, 2}}),
    Numbers<Gender>("Gender", {{0, 2}}),
    Numbers<Direction>("Direction", {{0, 3}}),
    Numbers<AnimationType>("AnimationType", {{0, 4}}),
    Numbers<AbilityState>("AbilityState", {{0, 1}}),
    Numbers<ConditionState>("ConditionState", {{0, 1}}),
    Numbers<AbilityType>("AbilityType", {{0, 2}}),
    Numbers<AreaEffectTarget>("AreaEffectTarget", {{0, 2}}),
    Numbers<AttackAnimationType>("AttackAnimationType", {{0, 3}}),
    Numbers<GameShopType>("GameShopType", {{0, 2}}),
    Numbers<OutfitSlot>("OutfitSlot", {{0, 8}}),
    Numbers<OutfitType>("OutfitType", {{0, 3}}),
    Numbers<MovementType>("MovementType", {{0, 1}}),
    Numbers<CredentialType>("CredentialType", {{0, 2}}),
    Numbers<CameraDistance>("CameraDistance", {{0, 2}}),
    Numbers<HudSize>("HudSize", {{0, 4}}),
};

// Accepts an upper-case first character followed by letters and digits, so "RukoraUnderground1"
// passes while "goldcoin" or a name with a space or underscore does not. The casts to unsigned
// char are needed because the <cctype> functions are undefined for negative char values.
bool IsCodeName(std::string_view name) {
  if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Walks the real table and collects what it finds, then compares that with the runs. Uniqueness
// comes from the result of set::insert, whose `second` is false when the value was already there.
TEST(Identifiers, EveryMemberHasItsNumberAndAUniqueNameThatReadsBack) {
  for (const Enumeration& e : kEnumerations) {
    SCOPED_TRACE(e.name);
    std::set<int32_t> expected;
    for (auto [first, last] : e.runs)
      for (int32_t n = first; n <= last; ++n) expected.insert(n);
    std::set<int32_t> numbers;
    std::set<std::string_view> names;
    for (const engine::EnumEntry& member : e.table().Entries()) {
      SCOPED_TRACE(std::string(member.name));
      EXPECT_TRUE(numbers.insert(member.value).second) << "number taken twice";
      EXPECT_TRUE(names.insert(member.name).second) << "name taken twice";
      EXPECT_TRUE(IsCodeName(member.name));
      EXPECT_EQ(e.toString(member.value), member.name);
      // 12345 lies in none of the runs, so a parse that reports success without writing its result
      // is caught by the comparison below.
      int32_t parsed = 12345;
      ASSERT_TRUE(e.parse(member.name, parsed));
      EXPECT_EQ(parsed, member.value);
    }
    // Comparing whole sets catches both a listed number without a member and a member outside the
    // runs.
    EXPECT_EQ(numbers, expected);
    // Just outside each run: a number, not a name.
    for (auto [first, last] : e.runs) {
      // For the ability run {29, 73} this tries 28 and 74, which must come out as "28" and "74".
      for (int32_t n : {first - 1, last + 1}) {
        // Matters when two runs touch: with {0, 3} and {4, 6}, 4 is just outside the first run and
        // yet a member.
        if (expected.contains(n)) continue;
        EXPECT_EQ(e.toString(n), std::to_string(n));
      }
    }
  }
}

// Makes the round trip from number to text and back. A number without a member must survive as its
// decimal text: item 365 becomes "365", which parses to 365 again.
TEST(Identifiers, NumbersAndNamesMatchAndUnknownNumbersSurvive) {
  for (const NamedNumber& c : kNamedNumbers) {
    SCOPED_TRACE(std::string(c.enumeration) + " " + std::to_string(c.number));
    // An empty name starts with the terminating zero, so *c.name is false and the decimal text is
    // expected instead.
    std::string expected = *c.name ? c.name : std::to_string(c.number);
    EXPECT_EQ(c.toString(c.number), expected);
    int32_t parsed = 12345;
    ASSERT_TRUE(c.parse(expected, parsed));
    EXPECT_EQ(parsed, c.number);
  }
}

// The table tests see numbers and strings only; this one ties the enumerators as spelled in code
// to their numbers.
TEST(Identifiers, EnumeratorsCarryTheirFixedNumbers) {
  EXPECT_EQ(static_cast<int32_t>(ItemIdentifier::GoldCoin), 14);
  EXPECT_EQ(static_cast<int32_t>(AbilityIdentifier::HolyStrike), 29);
  EXPECT_EQ(static_cast<int32_t>(AbilityIdentifier::CollectLoot), 20012);
  EXPECT_EQ(static_cast<int32_t>(MonsterIdentifier::Azkareth), 5001);
  EXPECT_EQ(static_cast<int32_t>(ConditionIdentifier::LoginProtection), 15);
  EXPECT_EQ(static_cast<int32_t>(EffectIdentifier::LevelUp), 55);
}

// Unlike ToString, which falls back to the digits "52", NameOf returns an empty name here, so a
// caller can tell that no member exists.
TEST(Identifiers, NameOfIsEmptyForAnUnknownNumber) {
  EXPECT_EQ(NameOf(MonsterIdentifier::Pupeto), "Pupeto");
  EXPECT_TRUE(NameOf(static_cast<MonsterIdentifier>(52)).empty());
}

// The texts cover empty input, wrong case, a trailing space, digits followed by letters, a number
// beyond the int32_t range and a sign without digits. Starting from Cheese shows that a refused
// parse leaves the caller's value alone.
TEST(Identifiers, ParseRefusesWhatIsNeitherNameNorNumber) {
  for (const char* text : {"", "goldcoin", "GoldCoin ", "12abc", "99999999999", "+", "-"}) {
    ItemIdentifier value = ItemIdentifier::Cheese;
    EXPECT_FALSE(TryParse(text, value)) << text;
    EXPECT_EQ(value, ItemIdentifier::Cheese) << text;
  }
}

}  // namespace
}  // namespace game
