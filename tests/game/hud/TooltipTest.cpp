// Tooltips and the hint line through the interface harness, at the extreme HUD scales.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/MemoryCredentialStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/GameSettings.h"
#include "game/hud/GenericTooltipModule.h"
#include "game/hud/HintModule.h"
#include "game/hud/KitScreens.h"
#include "game/hud/TooltipModule.h"
#include "tests/game/client/ClientFixtures.h"
#include "tests/support/UiHarness.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using testing_support::UiHarness;
namespace kit = game::kit_screens;

// A pointer position in screen pixels, with y counted upwards from the bottom edge, and the side
// of the pointer on which the panel is expected.
struct Corner {
  const char* name;
  Vector2 pointer;
  bool right, above;  // where the panel opens
};

// Each pointer position is tried at each scale in a new harness. The panel is 560 units wide, so
// its size in pixels follows the reference: at 3840 x 1.2 = 4608 the factor is 1920 / 4608, giving
// about 233 pixels, and at 1920 it is 1, giving 560. In the last case a pointer at x 1910 puts the
// panel from 1345 to 1905.
TEST(Tooltip, OpensAwayFromTheNearerEdgesAndStaysOnScreenAtEveryHudScale) {
  const Corner corners[] = {
      {"bottom left", {10, 10}, true, true},
      {"bottom right", {1910, 10}, false, true},
      {"top left", {10, 1070}, true, false},
      {"top right", {1910, 1070}, false, false},
      {"middle", {960, 540}, true, true},
  };
  // The smallest and the largest HUD of the desktop (factors 1.2 and 0.8 of 3840 x 2160) and
  // the largest of the mobile layout (1920 x 1080): on a 1920 x 1080 screen.
  const Vector2 references[] = {{3840 * 1.2f, 2160 * 1.2f}, {3840 * 0.8f, 2160 * 0.8f},
                                {1920, 1080}};
  for (Vector2 reference : references) {
    for (const auto& c : corners) {
      UiHarness ui({.reference = reference});
      auto& tooltip =
          ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildTooltip(root); });
      tooltip.Show(c.pointer, "Opens the inventory");
      ui.Frame();
      ASSERT_TRUE(ui.Visible("Tooltip/Panel"));
      // Corner 0 is the bottom left and corner 2 the top right, so these two are enough for the
      // width and all four edges.
      const auto box = ui.Get<RectTransform>("Tooltip/Panel")->GetWorldCorners();
      const std::string what = std::string(c.name) + " at reference " +
                               std::to_string(int(reference.x));
      const float width = box[2].x - box[0].x;
      EXPECT_NEAR(width, 560 * ui.canvas().scaleFactor(), 0.5f) << what;
      // The corner nearest the pointer keeps 5 pixels from it on both axes. This gap is in screen
      // pixels and is not multiplied by the scale factor, unlike the width.
      if (c.right) {
        EXPECT_NEAR(box[0].x, c.pointer.x + 5, 0.5f) << what;
      } else {
        EXPECT_NEAR(box[2].x, c.pointer.x - 5, 0.5f) << what;
      }
      if (c.above) {
        EXPECT_NEAR(box[0].y, c.pointer.y + 5, 0.5f) << what;
      } else {
        EXPECT_NEAR(box[2].y, c.pointer.y - 5, 0.5f) << what;
      }
      // Half a pixel is allowed on each side for rounding.
      EXPECT_GE(box[0].x, -0.5f) << what;
      EXPECT_GE(box[0].y, -0.5f) << what;
      EXPECT_LE(box[2].x, 1920.5f) << what;
      EXPECT_LE(box[2].y, 1080.5f) << what;
    }
  }
}

TEST(Tooltip, APanelNearlyAsWideAsTheScreenIsPushedBackOnIt) {
  // At the largest HUD the panel (560 units) is 1680 pixels wide: from x 700 there is no room
  // either side, so it opens left and is kept inside the screen.
  UiHarness ui({.reference = {640, 360}});
  auto& tooltip = ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildTooltip(root); });
  // To the right the panel would end at 700 + 5 + 1680 = 2385, past 1920; to the left it would
  // start at 700 - 5 - 1680 = -985. Neither side fits, so only the push back onto the screen can
  // satisfy both checks.
  tooltip.Show({700, 500}, "A long description");
  ui.Frame();
  const auto box = ui.Get<RectTransform>("Tooltip/Panel")->GetWorldCorners();
  EXPECT_GE(box[0].x, -0.5f);
  EXPECT_LE(box[2].x, 1920.5f);
}

// Takes one control through the life of its tooltip: resting on it, moving over it, leaving it,
// and at last switching it off while the tooltip is up.
TEST(Tooltip, AppearsAfterTheRestFollowsThePointerAndHidesOnLeaving) {
  game::testing_client::TestFolder folder;
  UiHarness ui;
  game::GlobalPlayerPrefs::Install(ui.engine(), folder.path / "preferences.json",
                                   std::make_unique<engine::storage::MemoryCredentialStore>());
  game::testing_client::WritePack(folder.path, "english.json", {{"loot_tooltip", "Collect"}});
  game::testing_client::AddLanguage(ui.engine(), folder.path).LoadItems("english.json");
  game::TooltipModule* hover = nullptr;
  ui.Spawn([&](RectTransform& root) {
    auto& button = engine::ui::controls::CreateImage(root, "Collect", {0.4f, 0.4f, 0.4f, 1});
    button.rectTransform().SetSizeDelta({300, 300});
    hover = &button.gameObject().AddComponent<game::TooltipModule>();
    hover->textToShow = "loot_tooltip";
    hover->keyMapName = "Action";
    auto& other = engine::ui::controls::CreateImage(root, "Elsewhere", {0.2f, 0.2f, 0.2f, 1});
    // The centres are 600 units apart and the half widths are 150 and 100, so the two images do
    // not overlap and hovering one always leaves the other.
    other.rectTransform().SetAnchoredPosition({600, 0});
    other.rectTransform().SetSizeDelta({200, 200});
    kit::BuildTooltip(root);
    return 0;
  });
  ui.Hover("Collect");
  ui.Advance(0.6f);
  EXPECT_FALSE(ui.Visible("Tooltip/Panel")) << "0.6 s is no rest";
  // That makes 0.75 s of rest in all, so the delay must lie between 0.6 and 0.75 s.
  ui.Advance(0.15f);
  ASSERT_TRUE(ui.Visible("Tooltip/Panel"));
  // The text is the translation of the control's key, followed by the key bound to its action in
  // brackets.
  EXPECT_EQ(ui.Label("Tooltip/Panel"), "Collect [F]");
  const Vector2 first = ui.Get<RectTransform>("Tooltip/Panel")->GetWorldCorners()[0];
  // The move is small enough to stay on the control, so the panel must follow by the same 40
  // pixels without a new wait.
  ui.MoveTo(ui.Center("Collect") + Vector2{40, 20});
  ui.Frame();
  const Vector2 moved = ui.Get<RectTransform>("Tooltip/Panel")->GetWorldCorners()[0];
  EXPECT_NEAR(moved.x - first.x, 40, 0.5f);
  ui.Hover("Elsewhere");
  EXPECT_FALSE(ui.Visible("Tooltip/Panel"));
  // A control that goes while it shows the tooltip takes it along.
  ui.Hover("Collect");
  ui.Advance(0.8f);
  ASSERT_TRUE(ui.Visible("Tooltip/Panel"));
  // Here the pointer does not move away, so hiding cannot depend on a leave caused by movement.
  ui.Find("Collect")->SetActive(false);
  ui.Frame();
  EXPECT_FALSE(ui.Visible("Tooltip/Panel"));
}

// The same build call runs for both layouts. After one frame a phone must have neither the module
// nor its object, while a desktop shows the given text unchanged until it is hidden.
TEST(Hint, ShowsTheTextAsGivenOnDesktopsAndIsGoneOnPhones) {
  for (bool mobile : {false, true}) {
    UiHarness ui({.mobile = mobile});
    // Set before the hint is built, so that it finds the right layout from its very start.
    game::GameSettings::Runtime(ui.engine()).IsMobile = mobile;
    ui.Spawn([](RectTransform& root) {
      kit::BuildHint(root);
      return 0;
    });
    ui.Frame();
    auto* hint = ui.engine().FindSingleton<game::HintModule>();
    if (mobile) {
      EXPECT_EQ(hint, nullptr);
      EXPECT_EQ(ui.engine().Find("Hint", true), nullptr);
      continue;
    }
    ASSERT_NE(hint, nullptr);
    hint->ShowHint("Press F to collect");
    ui.Frame();
    EXPECT_EQ(ui.Label("Hint/Panel"), "Press F to collect");
    hint->HideHint();
    ui.Frame();
    EXPECT_FALSE(ui.Visible("Hint/Panel"));
  }
}

}  // namespace
