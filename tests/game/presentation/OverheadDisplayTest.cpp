/*
 * Changes a character on the server and checks what the display over its copy on another player's
 * client shows afterwards. The fixture builds the display by hand as a child of that copy. The
 * fixture tests write through Server(), let the change travel with Settle() and then read the
 * widgets, so a check made before Settle() would still see the old state. The last test needs no
 * player and calls the slider easing directly with chosen frame times.
 */
#include "game/presentation/PlayerLocalHudModule.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerParts.h"
#include "game/social/PlayerGuildModule.h"
#include "tests/support/ObservedPlayer.h"

namespace {

using game::PlayerLocalHudModule;
using game::PlayerType;

// A character seen by another player's client, with the display over that client's copy.
struct Overhead : ::testing::Test {
  // The content database holds one title, which the title test looks up by its identifier 1. The
  // widgets hang below the group, and the group below the display, so that switching off the group
  // hides all of them while the module's own object stays active.
  Overhead() {
    auto& client = p.other.engine();
    auto content = std::make_shared<game::ContentDatabases>();
    content->titleDatabase.Titles.push_back({game::TitleIdentifier{1}, "title_brave", ""});
    client.CreateObject("Database").AddComponent<game::DatabaseModule>(content);
    auto& copy = p.SeenBy<game::PlayerModule>(p.other).gameObject();
    auto& display = client.CreateObject("Overhead");
    display.SetParent(&copy, false);
    auto& group = client.CreateObject("Group");
    group.SetParent(&display, false);
    auto widget = [&](const char* name) -> engine::GameObject& {
      auto& object = client.CreateObject(name);
      object.SetParent(&group, false);
      return object;
    };
    // The widget pointers are filled in right after the module is added. No frame runs in this
    // constructor after that point, so the wiring is complete before the first Settle().
    hud = &display.AddComponent<PlayerLocalHudModule>();
    hud->group = &group;
    hud->healthBar = &widget("Health").AddComponent<engine::ui::Slider>();
    hud->healthFill = &widget("Fill").AddComponent<engine::ui::Image>();
    hud->levelBadge = &widget("Badge").AddComponent<engine::ui::Image>();
    hud->nameText = &widget("Name").AddComponent<engine::ui::Text>();
    hud->staffTagText = &widget("Staff").AddComponent<engine::ui::Text>();
    hud->levelText = &widget("Level").AddComponent<engine::ui::Text>();
    hud->titleAndGuildText = &widget("Title").AddComponent<engine::ui::Text>();
  }
  // Server changes reach the client and the display's next refresh.
  void Settle() { p.world.Frames(15); }
  // Gives the server's own component, not the client's copy. A write here proves something about
  // the display once it has been replicated.
  template <typename T>
  T& Server() {
    return p.OnServer<T>();
  }

  // The comma operator runs the registration first, drops its result and passes on the template.
  // The order matters if the template is to be built from registered components.
  testing_support::ObservedPlayer p{(game::RegisterGameComponents(), game::MakePlayerTemplate())};
  PlayerLocalHudModule* hud = nullptr;
};

// Plain Player comes last, so that case also proves that a tag shown for the types before it is
// taken away again. Name and level must stay the same whatever the type.
TEST_F(Overhead, NameLevelAndStaffTagByPlayerType) {
  Server<game::PlayerStatsModule>().PlayerName = "Liora";
  Server<game::PlayerStatsModule>().Level = 42;
  struct Case {
    PlayerType type;
    const char* tag;  // null: hidden
    engine::Color color;
  };
  const Case cases[] = {{PlayerType::GameMaster, "[GM]", {1, 0.5f, 0, 1}},
                        {PlayerType::Tutor, "[TT]", {0.68f, 0.85f, 0.9f, 1}},
                        {PlayerType::Administrator, "[ADM]", {1, 0, 0, 1}},
                        {PlayerType::Player, nullptr, {}}};
  for (const auto& [type, tag, color] : cases) {
    Server<game::PlayerModule>().PlayerType = type;
    Settle();
    EXPECT_EQ(hud->nameText->text(), "Liora");
    EXPECT_EQ(hud->levelText->text(), "42");
    const auto& staff = *hud->staffTagText;
    EXPECT_EQ(staff.gameObject().activeSelf(), tag != nullptr) << static_cast<int>(type);
    if (!tag) continue;
    EXPECT_EQ(staff.text(), tag);
    // Green is enough to tell the three tag colours apart: 0.5, 0.85 and 0.
    EXPECT_FLOAT_EQ(staff.color().g, color.g) << tag;
  }
}

// Each part brings its own leading newline, so the text starts with an empty line even when there
// is a single part.
TEST_F(Overhead, TheTitleLineComesBeforeTheGuildLine) {
  auto& titles = Server<game::PlayerTitleModule>();
  titles.Titles.Add(game::TitleIdentifier{1}, true);
  Settle();
  EXPECT_EQ(hud->titleAndGuildText->text(), "\n<color=#C5FF00>Title_brave</color>");
  auto& guild = Server<game::PlayerGuildModule>();
  guild.GuildId = 7;
  guild.GuildName = "Ashen Road";
  Settle();
  EXPECT_EQ(hud->titleAndGuildText->text(),
            "\n<color=#C5FF00>Title_brave</color>\n<color=#00FF71>[Ashen Road]</color>");
  // The entry stays in the collection and just its flag changes. The title's newline goes with it,
  // which moves the guild up to the first line.
  titles.Titles.Set(game::TitleIdentifier{1}, false);  // owned, not shown
  Settle();
  EXPECT_EQ(hud->titleAndGuildText->text(), "\n<color=#00FF71>[Ashen Road]</color>");
}

TEST_F(Overhead, PremiumColoursAndTheMarketHidingEverything) {
  Settle();
  EXPECT_EQ(hud->nameText->color(), hud->normalNameColor);
  EXPECT_EQ(hud->healthFill->color(), hud->normalHealthColor);
  // Premium is a date still to come rather than a flag, so the end is set three days ahead of the
  // current time.
  Server<game::PlayerPremiumModule>().PremiumEndDate = engine::DateTime::UtcNow().AddDays(3);
  Settle();
  EXPECT_EQ(hud->nameText->color(), hud->premiumNameColor);
  EXPECT_EQ(hud->healthFill->color(), hud->premiumHealthColor);
  EXPECT_EQ(hud->levelBadge->color(), hud->premiumLevelBadgeColor);

  Server<game::PlayerMarketModule>().IsMarketActive = true;
  // The name changes while the group is hidden. The check after the market closes shows that the
  // display has caught up and does not bring back the old name.
  Server<game::PlayerStatsModule>().PlayerName = "Renamed";
  Settle();
  EXPECT_FALSE(hud->group->activeSelf());
  Server<game::PlayerMarketModule>().IsMarketActive = false;
  Settle();
  EXPECT_TRUE(hud->group->activeSelf());
  EXPECT_EQ(hud->nameText->text(), "Renamed");
}

// The steps fit a share of 20 times the frame time, capped at the whole gap. From 0 towards 0.5, a
// step of 0.02 closes 40 %, giving 0.2; a step of 0.2 would close 400 % and is cut to the full
// gap.
TEST(OverheadHealthBar, EasesTowardItsValueAndIsEmptyWithoutKnownMaxima) {
  testing_support::TestEngine test;
  auto& slider = test.engine.CreateObject("Health").AddComponent<engine::ui::Slider>();
  game::AnimateAndUpdateSliderValue(slider, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);  // 40 % of the gap
  game::AnimateAndUpdateSliderValue(slider, 0.5f, 0.2f);
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);  // a long frame lands on it, never beyond
  // Falling follows the same rule: 0.01 closes 20 % of the gap, so 0.5 drops by 0.1.
  game::AnimateAndUpdateSliderValue(slider, 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(slider.value(), 0.4f);
  // Without known maxima the bar is empty, not broken.
  auto& stats = test.engine.CreateObject("Player").AddComponent<game::PlayerStatsModule>();
  // Dividing zero by zero would give NaN, which compares unequal to everything, so this check
  // would fail on it.
  EXPECT_EQ(stats.HealthPercent(), 0.0f);
}

}  // namespace
