#include "game/core/Identifiers.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Number, name and the enumeration they belong to, as a callable pair of lookups.
struct NamedNumber {
  const char* enumeration;
  int32_t number;
  const char* name;  // empty: names no member
  std::string (*toString)(int32_t);
  bool (*parse)(std::string_view, int32_t&);
};

template <typename E>
NamedNumber Case(const char* enumeration, int32_t number, const char* name) {
  return {enumeration, number, name, [](int32_t n) { return ToString(static_cast<E>(n)); },
          [](std::string_view text, int32_t& out) {
            E value{};
            if (!TryParse(text, value)) return false;
            out = static_cast<int32_t>(value);
            return true;
          }};
}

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

TEST(Identifiers, NumbersAndNamesMatchAndUnknownNumbersSurvive) {
  for (const NamedNumber& c : kNamedNumbers) {
    SCOPED_TRACE(std::string(c.enumeration) + " " + std::to_string(c.number));
    std::string expected = *c.name ? c.name : std::to_string(c.number);
    EXPECT_EQ(c.toString(c.number), expected);
    int32_t parsed = 12345;
    ASSERT_TRUE(c.parse(expected, parsed));
    EXPECT_EQ(parsed, c.number);
  }
}

TEST(Identifiers, EnumeratorsCarryTheirFixedNumbers) {
  EXPECT_EQ(static_cast<int32_t>(ItemIdentifier::GoldCoin), 14);
  EXPECT_EQ(static_cast<int32_t>(AbilityIdentifier::HolyStrike), 29);
  EXPECT_EQ(static_cast<int32_t>(AbilityIdentifier::CollectLoot), 20012);
  EXPECT_EQ(static_cast<int32_t>(MonsterIdentifier::Azkareth), 5001);
  EXPECT_EQ(static_cast<int32_t>(ConditionIdentifier::LoginProtection), 15);
  EXPECT_EQ(static_cast<int32_t>(EffectIdentifier::LevelUp), 55);
}

TEST(Identifiers, NameOfIsEmptyForAnUnknownNumber) {
  EXPECT_EQ(NameOf(MonsterIdentifier::Pupeto), "Pupeto");
  EXPECT_TRUE(NameOf(static_cast<MonsterIdentifier>(52)).empty());
}

TEST(Identifiers, ParseRefusesWhatIsNeitherNameNorNumber) {
  for (const char* text : {"", "goldcoin", "GoldCoin ", "12abc", "99999999999", "+", "-"}) {
    ItemIdentifier value = ItemIdentifier::Cheese;
    EXPECT_FALSE(TryParse(text, value)) << text;
    EXPECT_EQ(value, ItemIdentifier::Cheese) << text;
  }
}

}  // namespace
}  // namespace game
