// The ability tooltip: its property list per ability kind, and the panel it fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/hud/AbilityTooltipModule.h"
#include "game/hud/KitScreens.h"
#include "tests/game/client/ClientFixtures.h"
#include "tests/support/UiHarness.h"

namespace {

using engine::ui::RectTransform;
using testing_support::UiHarness;

// Every key shows as itself in capitals, so a wrong or missing key is visible.
std::string Upper(std::string_view key) {
  std::string text(key);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Every ability gets the same shared values, which the common expected lines below spell out. The
// result is a pointer to the base class, so fields that belong to one kind need a cast at the
// caller.
template <typename Kind>
std::unique_ptr<game::PlayerAbility> Make() {
  auto ability = std::make_unique<Kind>();
  ability->Power = 120;
  ability->RequiredLevel = 8;
  ability->RequiredMana = 35;
  ability->Cooldown = 1.5f;
  ability->Reach = 4;
  ability->RequiredEquipmentType = game::EquipmentType::Bow;
  return ability;
}

// The common lines are split in two because the ammunition line of a projectile ability falls
// between mana and cooldown.
const std::string kCommonHead =
    "POWER_AMPLIFICATION: <color=orange>120%</color>\n"
    "REQUIRED_LEVEL: <color=orange>8</color>\n"
    "MANA: <color=orange>35</color>\n";
// Numbers appear without trailing zeros: a cooldown of 1.5 reads 1.5s and a reach of 4 reads 4.
const std::string kCommonMiddle =
    "COOLDOWN: <color=orange>1.5s</color>\n"
    "REACH: <color=orange>4</color>\n"
    "REQUIRED_WEAPON: <color=orange>EQUIPMENT_TYPE_BOW</color>\n";

TEST(AbilityTooltip, ListsTheLinesOfEachKind) {
  auto direct = Make<game::PlayerDirectAttack>();

  auto bow = Make<game::PlayerShootProjectile>();
  // The cast is valid because Make created exactly this kind; the base class pointer does not
  // reach the ammunition fields.
  auto& shooter = static_cast<game::PlayerShootProjectile&>(*bow);
  shooter.ammoQuantity = 2;
  shooter.ammoType = game::EquipmentType::Arrow;

  auto area = Make<game::PlayerTargetAreaAttack>();
  static_cast<game::PlayerTargetAreaAttack&>(*area).AreaRange = 2.25f;
  // The description is a translation key as well, so it comes out through Upper as
  // METEOR_DESCRIPTION.
  area->Description = "meteor_description";

  auto heal = Make<game::PlayerSelfHealing>();

  struct Case {
    const char* name;
    // Not owned: the pointers refer to the abilities held by the unique pointers above, which
    // outlive the table.
    const game::PlayerAbility* ability;
    std::string expected;
  } cases[] = {
      {"melee: no ammunition, ends with the need-target line", direct.get(),
       kCommonHead + kCommonMiddle + "NEED_TARGET: <color=orange>YES</color>\n"},
      {"bow of two arrows", bow.get(),
       kCommonHead + "AMMO: <color=orange>2x EQUIPMENT_TYPE_ARROW</color>\n" + kCommonMiddle +
           "NEED_TARGET: <color=orange>YES</color>\n"},
      {"area around the target, with a description after an empty line", area.get(),
       kCommonHead + kCommonMiddle + "DAMAGE_AREA: <color=orange>2.25</color>\n" +
           "NEED_TARGET: <color=orange>YES</color>\n\nMETEOR_DESCRIPTION"},
      {"self healing needs no target", heal.get(),
       kCommonHead + kCommonMiddle + "NEED_TARGET: <color=orange>NO</color>\n"},
  };
  // Upper takes the place of the translation, so the text can be compared in full without a
  // language pack.
  for (const auto& c : cases)
    EXPECT_EQ(game::AbilityTooltipModule::BuildDescription(*c.ability, Upper), c.expected)
        << c.name;
}

TEST(AbilityTooltip, FillsThePanelBesideThePointerAndHides) {
  game::testing_client::TestFolder folder;
  UiHarness ui;
  // The pack must be on disk before LoadItems reads it. It holds only the level label and the
  // ability's name, the two translated texts checked below.
  game::testing_client::WritePack(folder.path, "english.json",
                                  {{"ability_level_label", "Level "}, {"slash_name", "Slash"}});
  game::testing_client::AddLanguage(ui.engine(), folder.path).LoadItems("english.json");
  // The explicit auto& return type matters: without it the lambda would return by value and not
  // refer to the module on the canvas.
  auto& tooltip =
      ui.Spawn([](RectTransform& root) -> auto& { return game::kit_screens::BuildAbilityTooltip(root); });
  tooltip.Show({10, 10}, nullptr);
  ui.Frame();
  EXPECT_FALSE(ui.Visible("AbilityTooltip/Panel")) << "no ability shows nothing";

  auto slash = Make<game::PlayerDirectAttack>();
  slash->Name = "slash_name";
  // The pointer is 10 pixels from the right and top edges, so the panel has no room on its usual
  // side.
  tooltip.Show({1910, 1070}, slash.get());
  ui.Frame();
  ASSERT_TRUE(ui.Visible("AbilityTooltip/Panel"));
  EXPECT_EQ(ui.Label("AbilityTooltip/Panel/Name"), "Slash");
  EXPECT_EQ(ui.Label("AbilityTooltip/Panel/Level"), "Level 8");
  // One line is enough here, since the full list is compared in the test above.
  EXPECT_NE(ui.Label("AbilityTooltip/Panel/Description").find("<color=orange>120%</color>"),
            std::string::npos);
  // In the top right corner it opens to the left and downwards, 5 pixels off.
  const auto box = ui.Get<RectTransform>("AbilityTooltip/Panel")->GetWorldCorners();
  // Corner 2 is the upper right one: 1910 - 5 is 1905, and 1070 - 5 is 1065.
  EXPECT_NEAR(box[2].x, 1905, 0.5f);
  EXPECT_NEAR(box[2].y, 1065, 0.5f);
  tooltip.Hide();
  ui.Frame();
  EXPECT_FALSE(ui.Visible("AbilityTooltip/Panel"));
}

}  // namespace
