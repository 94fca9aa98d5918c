/*
 * Checks how a player's outfit, colours and owned wardrobe go from a loaded record into the
 * wardrobe component and out again into a save record, and covers the colour text conversion and
 * the lookup of equipped types beside it. The loading tests take a new player from the fixture,
 * call LoadFromRecord, then read the component's fields or fill a blank save record through
 * WriteToSaveRecord. DressedRecord supplies one valid saved character, which the tests load as it
 * is or with a single field altered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DatabaseModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/HtmlColor.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "tests/game/economy/EconomyWorld.h"

namespace game {
namespace {

using WardrobeLoad = economy_test::LoadWorld;

// The order is body, hair, head, torso, legs, feet, and the expected lists below must follow it.
std::vector<std::string> SavedColors(const ApiPlayerOutfitResource& outfit) {
  return {outfit.BodyColor,  outfit.HairColor, outfit.HeadColor,
          outfit.TorsoColor, outfit.LegsColor, outfit.FeetColor};
}

// The body and feet colours are in lower case and outfit 11 is listed twice, so loading this
// record also shows that text is normalised and repeats are dropped.
ApiLoadPlayerResult DressedRecord() {
  ApiLoadPlayerResult record;
  record.Player.OutfitId = static_cast<int32_t>(OutfitIdentifier::Pirate);
  record.Player.OutfitBodyColor = "#a1b2c3";
  record.Player.OutfitHairColor = "#000000";
  record.Player.OutfitHeadColor = "#FFFFFF";
  record.Player.OutfitTorsoColor = "#0A0B0C";
  record.Player.OutfitLegsColor = "#123456";
  record.Player.OutfitFeetColor = "#fedcba";
  record.Wardrobe = {{.OutfitId = 11, .OutfitName = "Pirate"},
                     {.OutfitId = 2, .OutfitName = "Archer"},
                     {.OutfitId = 11, .OutfitName = "Pirate"}};
  return record;
}

TEST_F(WardrobeLoad, ANewCharacterWearsRecruitInTheStartingColours) {
  auto& wardrobe = *NewPlayer().GetComponent<PlayerWardrobeModule>();
  std::string error;
  // A default record is a valid one: the load succeeds, and Recruit is put into the wardrobe as
  // well as worn, so the worn outfit is also an owned one.
  ASSERT_TRUE(wardrobe.LoadFromRecord(ApiLoadPlayerResult{}, error)) << error;

  EXPECT_EQ(wardrobe.OutfitId.Value(), OutfitIdentifier::Recruit);
  EXPECT_EQ(wardrobe.Wardrobe(), std::vector<OutfitIdentifier>{OutfitIdentifier::Recruit});
  ApiSavePlayerResource save;
  wardrobe.WriteToSaveRecord(save);
  EXPECT_EQ(save.Outfit.OutfitId, 1);
  EXPECT_EQ(save.Outfit.OutfitName, "Recruit");
  EXPECT_EQ(SavedColors(save.Outfit), (std::vector<std::string>{"#FFFFFF", "#5C3916", "#6F4F28",
                                                                "#8B5A2B", "#6F4F28", "#654321"}));
  ASSERT_EQ(save.Wardrobe.size(), 1u);
  EXPECT_EQ(save.Wardrobe[0].OutfitName, "Recruit");
}

TEST_F(WardrobeLoad, ASavedOutfitComesBackWithItsColoursAndWardrobe) {
  auto& wardrobe = *NewPlayer().GetComponent<PlayerWardrobeModule>();
  std::string error;
  ASSERT_TRUE(wardrobe.LoadFromRecord(DressedRecord(), error)) << error;

  EXPECT_EQ(wardrobe.OutfitId.Value(), OutfitIdentifier::Pirate);
  // Three saved entries, 11, 2 and 11, become two: the repeat is dropped and the order of first
  // appearance stays.
  EXPECT_EQ(wardrobe.Wardrobe(),
            (std::vector<OutfitIdentifier>{OutfitIdentifier::Pirate, OutfitIdentifier::Archer}));
  // Each pair of hex digits is divided by 255: a1 is 161, b2 is 178, c3 is 195. The text holds no
  // alpha, so it loads as 1.
  EXPECT_EQ(wardrobe.BodyColor.Value(),
            (engine::Color{161 / 255.0f, 178 / 255.0f, 195 / 255.0f, 1}));
  ApiSavePlayerResource save;
  wardrobe.WriteToSaveRecord(save);
  EXPECT_EQ(save.Outfit.OutfitName, "Pirate");
  // Colours are written in upper case, so a round trip keeps the value but not the spelling:
  // #a1b2c3 returns as #A1B2C3.
  EXPECT_EQ(SavedColors(save.Outfit), (std::vector<std::string>{"#A1B2C3", "#000000", "#FFFFFF",
                                                                "#0A0B0C", "#123456", "#FEDCBA"}));
  ASSERT_EQ(save.Wardrobe.size(), 2u);
  EXPECT_EQ(save.Wardrobe[0].OutfitId, 11);
  EXPECT_EQ(save.Wardrobe[1].OutfitName, "Archer");
}

TEST_F(WardrobeLoad, AnOutfitNotOwnedFallsBackToRecruitKeepingTheColours) {
  ApiLoadPlayerResult record = DressedRecord();
  // The record's wardrobe holds only Pirate and Archer. Wearing something else is not a load
  // error; only the outfit is replaced.
  record.Player.OutfitId = static_cast<int32_t>(OutfitIdentifier::GoldenKnight);
  auto& wardrobe = *NewPlayer().GetComponent<PlayerWardrobeModule>();
  std::string error;
  ASSERT_TRUE(wardrobe.LoadFromRecord(record, error)) << error;
  EXPECT_EQ(wardrobe.OutfitId.Value(), OutfitIdentifier::Recruit);
  ApiSavePlayerResource save;
  wardrobe.WriteToSaveRecord(save);
  EXPECT_EQ(save.Outfit.BodyColor, "#A1B2C3");
}

TEST_F(WardrobeLoad, AMalformedSavedColourFailsTheLoadAndChangesNothing) {
  struct Case {
    // A pointer to member lets each case spoil one colour of an otherwise valid record.
    std::string ApiPlayerResult::*field;
    const char* name;
    const char* text;
  };
  // In order: empty, no leading #, five digits, G as a digit, eight digits, and a colour name.
  // Only # with exactly six hex digits is accepted.
  const Case cases[] = {{&ApiPlayerResult::OutfitBodyColor, "OutfitBodyColor", ""},
                        {&ApiPlayerResult::OutfitHairColor, "OutfitHairColor", "5C3916"},
                        {&ApiPlayerResult::OutfitHeadColor, "OutfitHeadColor", "#6F4F2"},
                        {&ApiPlayerResult::OutfitTorsoColor, "OutfitTorsoColor", "#8B5A2G"},
                        {&ApiPlayerResult::OutfitLegsColor, "OutfitLegsColor", "#6F4F28FF"},
                        {&ApiPlayerResult::OutfitFeetColor, "OutfitFeetColor", "red"}};
  for (const Case& c : cases) {
    ApiLoadPlayerResult record = DressedRecord();
    record.Player.*c.field = c.text;
    auto& wardrobe = *NewPlayer().GetComponent<PlayerWardrobeModule>();
    std::string error;
    EXPECT_FALSE(wardrobe.LoadFromRecord(record, error)) << c.name;
    // The message has to name the field that failed.
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    // The outfit and wardrobe in the record are valid, yet neither may be applied. As even the
    // feet colour, the last one, can fail the load, every colour has to be parsed before anything
    // is stored.
    EXPECT_TRUE(wardrobe.wardrobe.empty()) << c.name;
    EXPECT_EQ(wardrobe.OutfitId.Value(), OutfitIdentifier::None) << c.name;
  }
}

TEST(HtmlColor, SavesRgbRoundedToTheNearestStepAndDropsAlpha) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    engine::Color color;
    const char* text;
  };
  // Channels are limited to 0 to 1 before scaling, so 1.5 gives FF and -0.25 gives 00; NaN also
  // gives 00. In the third case the steps are 128, 51 and 255, written 80, 33 and FF.
  const Case cases[] = {
      {{0, 0, 0, 1}, "#000000"},
      {{1, 1, 1, 0.5f}, "#FFFFFF"},
      {{0.5f, 0.2f, 0.999f, 1}, "#8033FF"},  // 127.5 rounds to even, 51, 254.7
      {{1.5f, -0.25f, nan, 1}, "#FF0000"},   // a client may send anything
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlColor::ToRgbText(c.color), c.text) << c.text;
  for (const char* text : {"#000000", "#5C3916", "#FFFFFF", "#0A0B0C"})
    EXPECT_EQ(HtmlColor::ToRgbText(*HtmlColor::TryParse(text)), text);
}

TEST_F(WardrobeLoad, TheTypeWornInASlotComesFromTheItemsDefinition) {
  auto content = std::make_shared<ContentDatabases>();
  auto add = [&](ItemIdentifier id, EquipmentSlot slot, EquipmentType type) {
    auto item = std::make_unique<Weapon>();
    item->ItemId = id;
    item->EquipmentSlot = slot;
    item->EquipmentType = type;
    content->itemDatabase.Items.push_back(std::move(item));
  };
  add(ItemIdentifier{901}, EquipmentSlot::MainHand, EquipmentType::Bow);
  add(ItemIdentifier{902}, EquipmentSlot::OffHand, EquipmentType::Shield);
  world.server.engine.CreateObject("Database").AddComponent<DatabaseModule>(content);
  auto& wardrobe = *NewPlayer().GetComponent<PlayerWardrobeModule>();
  // The component holds bare ids. The off-hand item goes in first, so the answers must come from
  // each definition's slot and not from the position in the list.
  wardrobe.equippedItems.Add(ItemIdentifier{902});
  wardrobe.equippedItems.Add(ItemIdentifier{901});
  wardrobe.equippedItems.Add(ItemIdentifier{777});  // no definition: ignored
  EXPECT_EQ(wardrobe.EquippedType(EquipmentSlot::MainHand), EquipmentType::Bow);
  EXPECT_EQ(wardrobe.EquippedType(EquipmentSlot::OffHand), EquipmentType::Shield);
  // Any is the answer for a slot in which nothing is worn.
  EXPECT_EQ(wardrobe.EquippedType(EquipmentSlot::Head), EquipmentType::Any);
}

}  // namespace
}  // namespace game
