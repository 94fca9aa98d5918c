// The text and quantity popups, typed into and clicked through the interface harness.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/hud/InputConfirmationPopupModule.h"
#include "game/hud/KitScreens.h"
#include "game/hud/QuantityConfirmationPopupModule.h"
#include "tests/game/client/ClientFixtures.h"
#include "tests/support/UiHarness.h"

namespace {

using engine::ui::RectTransform;
using game::QuantityConfirmationPopupModule;
using testing_support::UiHarness;
namespace kit = game::kit_screens;

// Slash-separated object path from the popup's root down to its input field, the form in which the
// harness finds controls to click.
constexpr const char* kField = "QuantityPopup/Shield/Panel/Field";

// One row: the arguments for Show, what is typed afterwards, and the expected field text and
// button states. The values max and initial are 64-bit, so a row can pass a maximum beyond what
// the 32-bit confirm action can take.
struct QuantityCase {
  const char* name;
  int64_t max;
  int64_t initial;
  const char* typed;  // null: nothing typed after Show
  const char* field;
  bool plus, minus;
};

// Each row opens the popup, optionally replaces the field's text, then compares the field and the
// two step buttons. Plus is expected off at the maximum and Minus off at 1: with maximum 999,
// typing "2000" gives "999" with Plus off and Minus on. With maximum 0 the value is still 1, which
// is both the lowest and the highest, so both buttons are off.
TEST(QuantityPopup, TheValueIsClampedIntoOneToTheMaximumThatConfirmCanHandOn) {
  constexpr int64_t kInt32Max = 2147483647;
  const QuantityCase cases[] = {
      {"initial value shown", 999, 1, nullptr, "1", true, false},
      {"over the maximum", 999, 1, "2000", "999", false, true},
      {"zero", 999, 5, "0", "1", true, false},
      {"negative", 999, 5, "-7", "1", true, false},
      {"maximum 0 still gives 1", 0, 0, nullptr, "1", false, false},
      {"initial above the maximum", 10, 50, nullptr, "10", false, true},
      {"a 64-bit maximum is held to 32 bits", INT64_MAX, 1, "99999999999", "2147483647", false,
       true},
      {"more digits than 64 bits", INT64_MAX, 1, "99999999999999999999999", "2147483647", false,
       true},
      {"cleared field kept empty", 999, 5, "", "", true, true},
      {"a sign alone kept as typed", 999, 5, "-", "-", true, true},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    auto& popup =
        ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildQuantityPopup(root); });
    // The unit price is 0 and the action does nothing, because this test looks only at the field,
    // the buttons and the limit.
    popup.Show(c.max, c.initial, 0, [](int32_t) {});
    ui.Frame();
    if (c.typed) {
      ui.Click(kField);
      // The whole text is selected and deleted first, so the typed text replaces the initial value
      // instead of joining it. It also lets the row with an empty string leave the field truly
      // cleared, which typing nothing would not do.
      ui.Key(engine::input::KeyCode::A, false, true);
      ui.Key(engine::input::KeyCode::Backspace);
      ui.Type(c.typed);
    }
    EXPECT_EQ(popup.quantityInput->text(), c.field) << c.name;
    // An empty field and a lone minus sign hold no number to compare with the limits, so for those
    // two rows only the text is checked.
    if (c.typed && *c.typed && std::string(c.typed) != "-") {
      EXPECT_EQ(ui.Interactable("QuantityPopup/Shield/Panel/Plus"), c.plus) << c.name;
      EXPECT_EQ(ui.Interactable("QuantityPopup/Shield/Panel/Minus"), c.minus) << c.name;
    } else if (!c.typed) {
      EXPECT_EQ(ui.Interactable("QuantityPopup/Shield/Panel/Plus"), c.plus) << c.name;
      EXPECT_EQ(ui.Interactable("QuantityPopup/Shield/Panel/Minus"), c.minus) << c.name;
    }
    // The limit itself must fit into 32 bits, not just the text shown, since the action takes an
    // int32_t. The rows that pass INT64_MAX are the ones that put this to the test.
    EXPECT_LE(popup.maxValue(), kInt32Max) << c.name;
  }
}

// Follows one popup through typing, stepping and confirming, then shows it again at the limits.
// The unit price is 12, so the total reads 12 for one item and 60 after typing 5; Plus then makes
// it 6, the number the action must receive.
TEST(QuantityPopup, ConfirmHandsOnTheNumberAndTheTotalIsWorkedOutIn64Bits) {
  game::testing_client::TestFolder folder;
  // The message and the total line come from a language pack, so it is loaded before the popup is
  // built and shown. The {0} in the pack is where the total goes.
  game::testing_client::WritePack(folder.path, "english.json",
                                  {{"select_quantity_message", "How many?"},
                                   {"total_price", "Total: {0}"}});
  UiHarness ui;
  game::testing_client::AddLanguage(ui.engine(), folder.path).LoadItems("english.json");
  auto& popup =
      ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildQuantityPopup(root); });
  // An optional tells an action that never ran from one that ran with some number.
  std::optional<int32_t> confirmed;
  popup.Show(999, 1, 12, [&](int32_t v) { confirmed = v; });
  ui.Frame();
  EXPECT_EQ(ui.Label("QuantityPopup/Shield/Panel/Text"), "How many?\n\nTotal: 12");
  ui.Click(kField);
  ui.Key(engine::input::KeyCode::A, false, true);
  // Typing over the selection replaces it, so no Backspace is needed here: the field goes from 1
  // to 5, not to 15.
  ui.Type("5");
  EXPECT_EQ(ui.Label("QuantityPopup/Shield/Panel/Text"), "How many?\n\nTotal: 60");
  ui.Click("QuantityPopup/Shield/Panel/Plus");
  ui.Click("QuantityPopup/Shield/Panel/Confirm");
  EXPECT_EQ(confirmed, 6);
  EXPECT_TRUE(popup.open()) << "the action closes the popup when it wants to";

  // The largest quantity at the largest unit price: a total past 32 bits.
  popup.Show(INT64_MAX, 1, INT32_MAX, [&](int32_t v) { confirmed = v; });
  // The maximum passed was INT64_MAX, but the button can go no higher than INT32_MAX, as the
  // confirmed value below shows.
  popup.OnMaxButtonClick();
  ui.Frame();
  // One operand is widened before multiplying, or the expected value would itself overflow an int.
  // The total is 2147483647 squared, 4611686014132420609, which still fits into 64 bits.
  EXPECT_EQ(ui.Label("QuantityPopup/Shield/Panel/Text"),
            "How many?\n\nTotal: " + std::to_string(int64_t{INT32_MAX} * INT32_MAX));
  ui.Click("QuantityPopup/Shield/Panel/Confirm");
  EXPECT_EQ(confirmed, INT32_MAX);

  // A cleared field confirms nothing; without an action confirm only closes.
  confirmed.reset();
  // The popup is still open from the last confirm, because the action did not close it. The
  // optional was emptied just before, so a call made with the cleared field would show.
  popup.quantityInput->SetTextWithoutNotify("");
  ui.Click("QuantityPopup/Shield/Panel/Confirm");
  EXPECT_FALSE(confirmed);
  // An empty function stands for no action. Only in this case does the confirm button close the
  // popup by itself; otherwise closing is left to the action.
  popup.Show(5, 1, 0, {});
  ui.Frame();
  ui.Click("QuantityPopup/Shield/Panel/Confirm");
  EXPECT_FALSE(popup.open());
}

// Confirms twice, first with nothing typed and then with a name. The optional matters in the first
// round: an empty string means the action ran, while no value would mean it was never called.
TEST(TextPopup, ConfirmRunsWithTheTextEvenEmptyAndTheFieldHasTheFocus) {
  UiHarness ui;
  auto& popup = ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildInputPopup(root); });
  std::optional<std::string> confirmed;
  popup.Show("type_contact_name_message", [&](const std::string& name) { confirmed = name; });
  ui.Frame();
  ui.Click("InputPopup/Shield/Panel/Confirm");
  EXPECT_EQ(confirmed, "");
  popup.Show("type_contact_name_message", [&](const std::string& name) { confirmed = name; });
  ui.Frame();
  ui.Type("Ana Lúcia");  // straight in: the field took the focus
  ui.Click("InputPopup/Shield/Panel/Confirm");
  // The ú takes more than one byte in UTF-8, so this also checks that such a character passes
  // through the field whole.
  EXPECT_EQ(confirmed, "Ana Lúcia");
  EXPECT_TRUE(popup.open());
}

// Runs once without a pack and once with one. Without it the caption falls back to the key,
// "confirm" shown as "Confirm"; with it the translation "confirmar" is shown as "Confirmar". The
// first letter is raised in both cases.
TEST(Popups, ButtonCaptionsAreTheTranslationsOfTheirKeys) {
  for (bool pack : {false, true}) {
    game::testing_client::TestFolder folder;
    UiHarness ui;
    if (pack) {
      game::testing_client::WritePack(folder.path, "portuguese.json",
                                      {{"confirm", "confirmar"}, {"cancel", "cancelar"}});
      game::testing_client::AddLanguage(ui.engine(), folder.path).LoadItems("portuguese.json");
    }
    auto& popup =
        ui.Spawn([](RectTransform& root) -> auto& { return kit::BuildQuantityPopup(root); });
    popup.Show(10, 1, 0, [](int32_t) {});
    ui.Frame();
    ui.Frame();
    EXPECT_EQ(ui.Label("QuantityPopup/Shield/Panel/Confirm"), pack ? "Confirmar" : "Confirm");
    EXPECT_EQ(ui.Label("QuantityPopup/Shield/Panel/Cancel"), pack ? "Cancelar" : "Cancel");
  }
}

// One row: which of the two popups is opened and the way it goes away.
struct CloseCase {
  const char* name;
  bool quantity;
  int how;  // 0 Close, 1 the panel hidden by someone else, 2 the popup's object destroyed
};

// A popup with a focused field turns the game's inputs off, and they must come back whichever way
// it goes. Only the first way passes through the popup's own Close; the other two would leave the
// player unable to act if the popup restored the inputs only there.
TEST(Popups, InputsComeBackHoweverAFocusedPopupGoes) {
  const CloseCase cases[] = {
      {"text popup closed", false, 0},
      {"text popup hidden from outside", false, 1},
      {"text popup destroyed", false, 2},
      {"quantity popup closed", true, 0},
      {"quantity popup hidden from outside", true, 1},
      {"quantity popup destroyed", true, 2},
  };
  for (const auto& c : cases) {
    UiHarness ui;
    auto& settings = game::GameSettings::Runtime(ui.engine());
    engine::GameObject* holder = nullptr;
    game::InputConfirmationPopupModule* text = nullptr;
    QuantityConfirmationPopupModule* quantity = nullptr;
    // Only one of text and quantity is set, and the later steps use that to tell which popup is
    // open. The holder is the object carrying the module, which the last way destroys.
    ui.Spawn([&](RectTransform& root) {
      if (c.quantity) {
        quantity = &kit::BuildQuantityPopup(root);
        holder = &quantity->gameObject();
      } else {
        text = &kit::BuildInputPopup(root);
        holder = &text->gameObject();
      }
      return 0;
    });
    if (c.quantity) {
      quantity->Show(10, 1, 0, [](int32_t) {});
      ui.Frame();
      // The quantity field is clicked to give it the focus, while the text popup takes the focus
      // when it is shown.
      ui.Click(kField);
    } else {
      text->Show("private_chat_info_message", [](const std::string&) {});
    }
    ui.Frame();
    // Without this check the final expectation would also pass for a popup that had never turned
    // the inputs off.
    ASSERT_FALSE(settings.InputsEnabled) << c.name;
    if (c.how == 0) {
      if (text) text->Close();
      if (quantity) quantity->Close();
    } else if (c.how == 1) {
      (text ? text->containerObject : quantity->containerObject)->SetActive(false);
    } else {
      // The module goes with its object, so neither popup pointer is used after this; the setting
      // is read from the engine's GameSettings instead.
      ui.engine().Destroy(*holder);
    }
    ui.Frame();
    ui.Frame();
    EXPECT_TRUE(settings.InputsEnabled) << c.name;
  }
}

}  // namespace
