/*
 * Checks the table that links named bindings to keys: its defaults, its stored JSON form, the
 * captions shown for it, the rule against clashes and the reading of keys and movement. The
 * fixture gives an engine preferences in a temporary folder, a recorder for toasts and a small
 * language pack, and the tests then work on the engine's one controller. SetKey changes the table
 * in memory, Save writes it to the preferences and Load replaces it with what is stored there, or
 * with the defaults if that text cannot be used. Key presses are fed straight into the engine's
 * input, whose frames the tests end by hand.
 */
#include "game/client/InputController.h"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "ClientFixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/client/KeyMapJson.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {

using engine::input::KeyCode;
using testing_client::RecordedNotices;
using testing_client::TestFolder;

// Builds a record in the order modifier, main key, alternative key, and leaves IsConfigurable at
// its default. Without the last argument there is no display text, which is stored as null and
// differs from an empty one.
KeyMap Keys(KeyCode modifier, KeyCode key, KeyCode alt, std::optional<std::string> display = {}) {
  KeyMap map;
  map.ShortcutDisplay = std::move(display);
  map.ModifierKeyCode = modifier;
  map.KeyCode = key;
  map.AltKeyCode = alt;
  return map;
}

class InputControllerTest : public ::testing::Test {
 protected:
  InputControllerTest() : engine(testing_client::ClientOptions()) {
    prefs = &GlobalPlayerPrefs::Install(engine, folder.path / "preferences.json",
                                        std::make_unique<engine::storage::MemoryCredentialStore>());
    // The clash tests read refusals from this recorder, and the pack below supplies their wording,
    // with {0} replaced by the other binding's caption.
    engine.SetSingleton<IPlayerNotices>(&notices);
    testing_client::WritePack(folder.path, "english.json",
                              {{"keycode_already_bound_message", "Key already bound to {0}"},
                               {"keymap_not_found_message", "Binding not found"}});
    testing_client::AddLanguage(engine, folder.path).LoadItems("english.json");
  }
  // The notices are declared after the engine and so are destroyed before it. Unregistering them
  // keeps the engine from holding a dangling pointer during its own shutdown.
  ~InputControllerTest() override { engine.SetSingleton<IPlayerNotices>(nullptr); }

  // A test that needs a stored table puts it into the preferences before its first call here, as
  // the controller then starts with that table and needs no Load.
  InputController& Controller() { return InputController::Of(engine); }
  engine::input::Input& Keyboard() { return engine::input::Input::Of(engine); }
  // The frame's edges roll over, held keys stay held.
  void NextFrame() { Keyboard().EndOfFrame(); }

  // Declared before the engine, so it is removed after it; the preferences may still write into
  // the folder while the engine shuts down.
  TestFolder folder;
  engine::Engine engine;
  GlobalPlayerPrefs* prefs = nullptr;
  RecordedNotices notices;
};

TEST_F(InputControllerTest, WithoutAStoredTableTheDefaultsAreInForce) {
  const KeyMapTable& table = Controller().KeyMapping();
  EXPECT_EQ(table, InputController::DefaultMapping());
  // 19 general bindings (0 to 18), 10 items (19 to 28), 2 mouse buttons (29 and 30) and 20
  // abilities (31 to 50) make 51. The positions matter because a clash names the first match in
  // table order.
  ASSERT_EQ(table.size(), 51u);
  EXPECT_EQ(table.entries().front().first, "Walk Down");
  EXPECT_EQ(table.entries()[18].first, "Toggle Guild Panel");
  EXPECT_EQ(table.entries()[19].first, "Item 01");
  EXPECT_EQ(table.entries()[28].first, "Item 10");
  EXPECT_EQ(table.entries()[29].first, "Left Mouse Button");
  EXPECT_EQ(table.entries()[31].first, "Ability 01");
  EXPECT_EQ(table.entries().back().first, "Ability 20");
  EXPECT_EQ(*table.Find("Item 10"), Keys(KeyCode::None, KeyCode::F10, KeyCode::None));
  EXPECT_EQ(*table.Find("Ability 10"), Keys(KeyCode::None, KeyCode::Alpha0, KeyCode::Keypad0, "0"));
  // The second ten abilities use the keys of the first ten with the left Ctrl added, which their
  // display text shows as "C+".
  EXPECT_EQ(*table.Find("Ability 20"),
            Keys(KeyCode::LeftControl, KeyCode::Alpha0, KeyCode::Keypad0, "C+0"));
  EXPECT_FALSE(table.Find("Left Mouse Button")->IsConfigurable);
}

TEST_F(InputControllerTest, SavingTheDefaultsWritesTheStoredForm) {
  auto& controller = Controller();
  // Defaults that are merely in force are not written to the preferences; it takes the Save below
  // to put them there.
  controller.LoadDefaultKeyMapping();
  controller.Save();
  const std::string stored = prefs->KeyMapping();
  EXPECT_EQ(stored.find('\n'), std::string::npos);
  // Compares the raw text, so the order of the fields, the null display text and the numeric key
  // codes are all part of the stored form.
  EXPECT_TRUE(stored.starts_with(
      R"({"Walk Down":{"ShortcutDisplay":null,"ModifierKeyCode":0,"KeyCode":115,"AltKeyCode":274,"IsConfigurable":true},)"))
      << stored.substr(0, 160);
  // The ordered variant keeps the bindings in file order, where plain nlohmann::json would sort
  // them by name.
  auto json = nlohmann::ordered_json::parse(stored);
  EXPECT_EQ(json.size(), 51u);
  EXPECT_EQ(json["Ability 11"]["ShortcutDisplay"], "C+1");
  EXPECT_EQ(json["Ability 11"]["ModifierKeyCode"], 306);
  // Read back whole and in order.
  std::string error;
  // Read gives an optional, and an empty one equals no table, so a refused text fails here and
  // prints its reason.
  EXPECT_EQ(KeyMapJson::Read(stored, error), InputController::DefaultMapping()) << error;
}

struct DisplayCase {
  const char* binding;
  const char* shown;
};

TEST_F(InputControllerTest, DisplayNamesAreTheHudsCaptions) {
  auto& controller = Controller();
  // These three give cases the defaults may lack: only an alternative key, no key at all, and an
  // empty display text.
  controller.SetKey("Walk Up", Keys(KeyCode::None, KeyCode::None, KeyCode::DownArrow));
  controller.SetKey("Toggle Map", Keys(KeyCode::None, KeyCode::None, KeyCode::None));
  controller.SetKey("Action", Keys(KeyCode::None, KeyCode::F, KeyCode::None, ""));
  // The caption is the display text if it is not empty, then the main key's name, then the
  // alternative key's, and "<?>" if there is none. So "Action" with an empty text shows F. An
  // unknown name gives "<nf>", and names are case-sensitive, as "walk down" shows.
  for (auto [binding, shown] :
       {DisplayCase{"Ability 11", "C+1"}, DisplayCase{"Ability 10", "0"},
        DisplayCase{"Toggle Inventory", "I"}, DisplayCase{"Walk Down", "S"},
        DisplayCase{"Walk Up", "DownArrow"}, DisplayCase{"Toggle Map", "<?>"},
        DisplayCase{"Action", "F"}, DisplayCase{"Send Message", "Return"},
        DisplayCase{"Left Mouse Button", "Left Click"},
        DisplayCase{"Change Ability Bar", "BackQuote"}, DisplayCase{"No Such Binding", "<nf>"},
        DisplayCase{"walk down", "<nf>"}}) {
    EXPECT_EQ(controller.GetKeyDisplayName(binding), shown) << binding;
  }
}

struct ClashCase {
  const char* name;
  const char* binding;
  KeyMap record;
  SetKeyResult result;
  const char* toast;  // nullptr: none
};

TEST_F(InputControllerTest, TheClashRuleNamesTheOtherBindingsKey) {
  // The rows run in order on one controller, and a stored row changes the table for those after
  // it: Toggle Inventory takes Ctrl+Q, and Toggle Quests then clashes with it. A clash needs the
  // same modifier and a shared key, main or alternative. In the third row the alternative Alpha2
  // meets the main key of the binding shown as "C+2". Records without a modifier or without a main
  // key are not checked.
  const ClashCase cases[] = {
      {"plain bindings share keys freely", "Toggle Map",
       Keys(KeyCode::None, KeyCode::I, KeyCode::None), SetKeyResult::Stored, nullptr},
      {"the first clash in table order is named", "Ability 01",
       Keys(KeyCode::LeftControl, KeyCode::Alpha1, KeyCode::Keypad1, "1"), SetKeyResult::Clash,
       "Key already bound to C+1"},
      {"an alternative key overlapping a main key", "Ability 01",
       Keys(KeyCode::LeftControl, KeyCode::F5, KeyCode::Alpha2, "1"), SetKeyResult::Clash,
       "Key already bound to C+2"},
      {"a binding without a display text is named by its key", "Toggle Inventory",
       Keys(KeyCode::LeftControl, KeyCode::Q, KeyCode::None), SetKeyResult::Stored, nullptr},
      {"...and then clashes by that key's name", "Toggle Quests",
       Keys(KeyCode::LeftControl, KeyCode::Q, KeyCode::None), SetKeyResult::Clash,
       "Key already bound to Q"},
      {"the same binding never clashes with itself", "Ability 11",
       Keys(KeyCode::LeftControl, KeyCode::Alpha1, KeyCode::Keypad1, "C+1"), SetKeyResult::Stored,
       nullptr},
      {"another modifier does not clash", "Ability 01",
       Keys(KeyCode::LeftAlt, KeyCode::Alpha1, KeyCode::Keypad1, "1"), SetKeyResult::Stored,
       nullptr},
      {"no main key never clashes", "Ability 02",
       Keys(KeyCode::LeftControl, KeyCode::None, KeyCode::Alpha3), SetKeyResult::Stored, nullptr},
      {"an unknown name", "Ability 21", Keys(KeyCode::None, KeyCode::Z, KeyCode::None),
       SetKeyResult::NotFound, "Binding not found"},
  };
  auto& controller = Controller();
  for (const auto& c : cases) {
    notices.toasts.clear();
    // A copy, because KeyMapping() returns a reference that would show the change as well.
    const KeyMapTable before = controller.KeyMapping();
    EXPECT_EQ(controller.SetKey(c.binding, c.record), c.result) << c.name;
    if (c.toast) {
      // Stops the test if there is no toast, since the lines below index the first one.
      ASSERT_EQ(notices.toasts.size(), 1u) << c.name;
      EXPECT_EQ(notices.toasts[0].kind, "error");
      EXPECT_EQ(notices.toasts[0].text, c.toast) << c.name;
      EXPECT_EQ(notices.toasts[0].seconds, 3.0f);
      // A refused record leaves the whole table as it was, for a clash and for an unknown name
      // alike.
      EXPECT_EQ(controller.KeyMapping(), before) << c.name;
    } else {
      EXPECT_TRUE(notices.toasts.empty()) << c.name;
      EXPECT_EQ(*controller.KeyMapping().Find(c.binding), c.record) << c.name;
    }
  }
  // In memory only until saved.
  EXPECT_EQ(prefs->KeyMapping(), "");
}

// One key state with the bindings expected to answer and those expected to stay quiet; bindings in
// neither list are not checked. The held list needs at least one key, as its last one is pressed
// separately.
struct Press {
  const char* name;
  std::vector<KeyCode> held;  // the last one goes down this frame
  std::vector<const char*> fires;
  std::vector<const char*> silent;
};

TEST_F(InputControllerTest, ABindingWithAModifierClaimsItsKeyFromThePlainOne) {
  const Press cases[] = {
      {"1 alone", {KeyCode::Alpha1}, {"Ability 01"}, {"Ability 11"}},
      {"Ctrl+1", {KeyCode::LeftControl, KeyCode::Alpha1}, {"Ability 11"}, {"Ability 01"}},
      {"Ctrl+keypad 1", {KeyCode::LeftControl, KeyCode::Keypad1}, {"Ability 11"}, {"Ability 01"}},
      {"right Ctrl is not the modifier",
       {KeyCode::RightControl, KeyCode::Alpha1},
       {"Ability 01"},
       {"Ability 11"}},
      {"Ctrl with a key no modified binding has",
       {KeyCode::LeftControl, KeyCode::I},
       {"Toggle Inventory"},
       {}},
      {"Space serves both plain bindings",
       {KeyCode::Space},
       {"Default Attack", "Change And Attack Target"},
       {}},
      {"the mouse", {KeyCode::Mouse0}, {"Left Mouse Button"}, {"Right Mouse Button"}},
  };
  auto& controller = Controller();
  auto& keyboard = Keyboard();
  for (const auto& c : cases) {
    keyboard.ReleaseAll();
    // Ends the frame after the release, so no edge from the previous case is left.
    NextFrame();
    // Presses everything but the last key, and the frame then ends, so a modifier counts as held
    // and only the last key has gone down in the frame under test.
    for (size_t i = 0; i + 1 < c.held.size(); ++i) keyboard.KeyDown(c.held[i]);
    NextFrame();
    keyboard.KeyDown(c.held.back());
    for (const char* name : c.fires) {
      EXPECT_TRUE(controller.GetKeyDown(name)) << c.name << ": " << name;
      EXPECT_TRUE(controller.GetKey(name)) << c.name << ": " << name;
    }
    for (const char* name : c.silent) {
      EXPECT_FALSE(controller.GetKeyDown(name)) << c.name << ": " << name;
      EXPECT_FALSE(controller.GetKey(name)) << c.name << ": " << name;
    }
    NextFrame();
    // The keys are still held, but the press counts for one frame only.
    for (const char* name : c.fires) EXPECT_FALSE(controller.GetKeyDown(name)) << c.name;
  }
  EXPECT_FALSE(controller.GetKey("No Such Binding"));
  EXPECT_FALSE(controller.GetKeyDown("No Such Binding"));
}

struct AxisCase {
  std::vector<KeyCode> held;
  float x, y;
};

TEST_F(InputControllerTest, WalkingBindingsMakeTheMovementVector) {
  // Opposite keys do not cancel out: W with S gives 1 and A with D gives 1, so up and right win. A
  // diagonal stays (1, 1) and is not shortened to length one. The arrow keys work as alternatives
  // to the letters.
  const AxisCase cases[] = {
      {{}, 0, 0},
      {{KeyCode::W}, 0, 1},
      {{KeyCode::S}, 0, -1},
      {{KeyCode::W, KeyCode::S}, 0, 1},
      {{KeyCode::A, KeyCode::D}, 1, 0},
      {{KeyCode::LeftArrow, KeyCode::DownArrow}, -1, -1},
      {{KeyCode::D, KeyCode::UpArrow}, 1, 1},
  };
  auto& controller = Controller();
  auto& keyboard = Keyboard();
  for (const auto& c : cases) {
    keyboard.ReleaseAll();
    for (KeyCode key : c.held) keyboard.KeyDown(key);
    EXPECT_EQ(controller.GetAxis().x, c.x);
    EXPECT_EQ(controller.GetAxis().y, c.y);
  }
  // D and the up arrow are still down from the last case, so the zeros below come from this switch
  // and not from released keys.
  GameSettings::Runtime(engine).InputsEnabled = false;  // a text field has the focus
  EXPECT_EQ(controller.GetAxis().x, 0);
  EXPECT_EQ(controller.GetAxis().y, 0);
}

TEST_F(InputControllerTest, ABrokenStoredTableFallsBackToTheDefaults) {
  // Each text breaks a rule of the stored form: no JSON, no object, a record that is not an
  // object, missing fields, a field of the wrong type, a key code out of range, or an empty name.
  // One bad record is enough to refuse the whole table.
  const char* broken[] = {
      "not json",
      "[1, 2, 3]",
      R"({"Walk Down": 5})",
      R"({"Walk Down": {"ShortcutDisplay": null, "ModifierKeyCode": 0, "KeyCode": 115}})",
      R"({"Walk Down": {"ShortcutDisplay": 7, "ModifierKeyCode": 0, "KeyCode": 115, "AltKeyCode": 0, "IsConfigurable": true}})",
      R"({"Walk Down": {"ShortcutDisplay": null, "ModifierKeyCode": 0, "KeyCode": "S", "AltKeyCode": 0, "IsConfigurable": true}})",
      R"({"Walk Down": {"ShortcutDisplay": null, "ModifierKeyCode": 0, "KeyCode": 9999, "AltKeyCode": 0, "IsConfigurable": true}})",
      R"({"Walk Down": {"ShortcutDisplay": null, "ModifierKeyCode": -1, "KeyCode": 115, "AltKeyCode": 0, "IsConfigurable": true}})",
      R"({"Walk Down": {"ShortcutDisplay": null, "ModifierKeyCode": 0, "KeyCode": 115, "AltKeyCode": 0, "IsConfigurable": 1}})",
      R"({"": {"ShortcutDisplay": null, "ModifierKeyCode": 0, "KeyCode": 115, "AltKeyCode": 0, "IsConfigurable": true}})",
  };
  for (const char* text : broken) {
    prefs->SetKeyMapping(text);
    // Opened anew for each text, so a warning from an earlier one cannot satisfy the check.
    engine::ScopedLogCapture log;
    auto& controller = Controller();
    // Empties the table first; otherwise the defaults left by the previous round would pass even
    // if Load did nothing.
    controller.SetKeyMapping({});
    controller.Load();
    EXPECT_EQ(controller.KeyMapping(), InputController::DefaultMapping()) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the defaults are used")) << text;
    // The player's text stays until another table is saved.
    EXPECT_EQ(prefs->KeyMapping(), text);
  }
  // Too many bindings for a table the player could have made.
  nlohmann::json many = nlohmann::json::object();
  // Running up to and including the limit makes one binding too many. The records are well formed,
  // so the number of them is what gets the table refused.
  for (size_t i = 0; i <= KeyMapJson::MaxBindings; ++i) {
    many["B" + std::to_string(i)] = {{"ShortcutDisplay", nullptr},
                                     {"ModifierKeyCode", 0},
                                     {"KeyCode", 97},
                                     {"AltKeyCode", 0},
                                     {"IsConfigurable", true}};
  }
  std::string error;
  EXPECT_EQ(KeyMapJson::Read(many.dump(), error), std::nullopt);
  EXPECT_EQ(KeyMapJson::Read(std::string(KeyMapJson::MaxTextBytes + 1, ' '), error), std::nullopt);
}

TEST_F(InputControllerTest, AStoredTableIsTakenAsItIs) {
  prefs->SetKeyMapping(
      R"({"Toggle Inventory":{"ShortcutDisplay":null,"ModifierKeyCode":0,"KeyCode":98,"AltKeyCode":0,"IsConfigurable":true},)"
      R"("Dance":{"ShortcutDisplay":"Dn","ModifierKeyCode":0,"KeyCode":110,"AltKeyCode":0,"IsConfigurable":true}})");
  auto& controller = Controller();
  // The stored table replaces the defaults and is not merged with them: bindings it leaves out are
  // gone, and "Dance", which the defaults do not have, is kept.
  ASSERT_EQ(controller.KeyMapping().size(), 2u);
  EXPECT_EQ(controller.GetKeyDisplayName("Toggle Inventory"), "B");
  EXPECT_EQ(controller.GetKeyDisplayName("Toggle Guild Panel"), "<nf>");
  EXPECT_EQ(controller.GetKeyDisplayName("Dance"), "Dn");
  Keyboard().KeyDown(KeyCode::G);
  // A binding missing from the stored table stays quiet whatever key goes down.
  EXPECT_FALSE(controller.GetKeyDown("Toggle Guild Panel"));
  // A change saved survives the next load; unsaved ones do not.
  controller.SetKey("Dance", Keys(KeyCode::None, KeyCode::V, KeyCode::None));
  controller.Save();
  controller.SetKey("Dance", Keys(KeyCode::None, KeyCode::X, KeyCode::None));
  // Drops the unsaved X and brings back the V that was saved.
  controller.Load();
  EXPECT_EQ(controller.GetKeyDisplayName("Dance"), "V");
}

}  // namespace
}  // namespace game
