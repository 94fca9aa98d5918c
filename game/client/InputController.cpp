/*
 * Maps action names to keys and answers whether an action is held or was just pressed. The table
 * starts as a copy of the built-in defaults and is replaced by the stored one if that can be read.
 * Queries by name go through Acts, which checks the modifier, then both keys, and yields to a
 * binding whose modifier is held. SetKey changes only the table in memory; Save hands it to the
 * preferences.
 */
#include "game/client/InputController.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/TextFormat.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/client/KeyMapJson.h"
#include "game/core/GameSettings.h"
#include "game/core/IPlayerNotices.h"
#include "game/core/LanguageModule.h"

namespace game {

namespace {

using engine::input::KeyCode;

// Relies on neighbouring keys having consecutive numbers: F1 plus 9 must be F10, and Alpha0 plus 3
// must be Alpha3.
KeyCode Offset(KeyCode first, int by) {
  return static_cast<KeyCode>(static_cast<int32_t>(first) + by);
}

KeyMap Binding(KeyCode modifier, KeyCode key, KeyCode alt,
               std::optional<std::string> display = std::nullopt, bool configurable = true) {
  KeyMap map;
  map.ShortcutDisplay = std::move(display);
  map.ModifierKeyCode = modifier;
  map.KeyCode = key;
  map.AltKeyCode = alt;
  map.IsConfigurable = configurable;
  return map;
}

KeyMapTable BuildDefaults() {
  KeyMapTable table;
  auto plain = [&](const char* name, KeyCode key, KeyCode alt = KeyCode::None) {
    table.Set(name, Binding(KeyCode::None, key, alt));
  };
  plain("Walk Down", KeyCode::S, KeyCode::DownArrow);
  plain("Walk Left", KeyCode::A, KeyCode::LeftArrow);
  plain("Walk Right", KeyCode::D, KeyCode::RightArrow);
  plain("Walk Up", KeyCode::W, KeyCode::UpArrow);
  plain("Toggle Inventory", KeyCode::I);
  plain("Toggle Abilities", KeyCode::K);
  plain("Toggle Equipments", KeyCode::P);
  plain("Toggle Quests", KeyCode::J);
  plain("Toggle Hunting", KeyCode::H);
  plain("Toggle Sigils", KeyCode::L);
  plain("Toggle Map", KeyCode::M);
  plain("Default Attack", KeyCode::Space);
  plain("Action", KeyCode::F);
  plain("Send Message", KeyCode::Return, KeyCode::KeypadEnter);
  plain("Cancel", KeyCode::Escape);
  plain("Change Ability Bar", KeyCode::BackQuote, KeyCode::Quote);
  plain("Change Target", KeyCode::Tab);
  plain("Change And Attack Target", KeyCode::Space);
  plain("Toggle Guild Panel", KeyCode::G);
  char name[16];
  for (int i = 0; i < 10; ++i) {
    // The number is padded to two digits and is part of the name: callers must ask for "Item 01",
    // not "Item 1".
    std::snprintf(name, sizeof name, "Item %02d", i + 1);
    plain(name, Offset(KeyCode::F1, i));
  }
  table.Set("Left Mouse Button",
            Binding(KeyCode::None, KeyCode::Mouse0, KeyCode::None, "Left Click", false));
  table.Set("Right Mouse Button",
            Binding(KeyCode::None, KeyCode::Mouse1, KeyCode::None, "Right Click", false));
  // Abilities 01..10 on the digits 1..9, 0; 11..20 the same with LeftControl.
  for (int bar = 0; bar < 2; ++bar) {
    for (int i = 0; i < 10; ++i) {
      // Puts 0 last, as on the keyboard: i = 0 gives 1 and i = 9 gives 0. On the second bar i = 9
      // therefore becomes "Ability 20" on LeftControl and 0, shown as "C+0".
      const int digit = (i + 1) % 10;
      std::snprintf(name, sizeof name, "Ability %02d", bar * 10 + i + 1);
      std::string display = (bar == 0 ? "" : "C+") + std::to_string(digit);
      table.Set(name,
                Binding(bar == 0 ? KeyCode::None : KeyCode::LeftControl,
                        Offset(KeyCode::Alpha0, digit), Offset(KeyCode::Keypad0, digit), display));
    }
  }
  return table;
}

bool Held(engine::Engine& engine, KeyCode key) {
  return engine::input::Input::Of(engine).GetKey(key);
}

bool WentDown(engine::Engine& engine, KeyCode key) {
  return engine::input::Input::Of(engine).GetKeyDown(key);
}

}  // namespace

InputController& InputController::Of(engine::Engine& engine) {
  if (auto* existing = engine.FindSubsystem<InputController>()) return *existing;
  auto& controller = engine.AddSubsystem<InputController>(engine);
  // Loading happens once, on the first call. Preferences should be installed by then, or the
  // defaults stay until Load is called again.
  controller.Load();
  return controller;
}

InputController::InputController(engine::Engine& engine) : engine_(engine) {
  LoadDefaultKeyMapping();
}

const KeyMapTable& InputController::DefaultMapping() {
  // Built on first use and shared; LoadDefaultKeyMapping copies it, so rebinding never alters the
  // defaults.
  static const KeyMapTable defaults = BuildDefaults();
  return defaults;
}

void InputController::Load() {
  auto* prefs = engine_.FindSingleton<GlobalPlayerPrefs>();
  const std::string stored = prefs ? prefs->KeyMapping() : std::string();
  if (stored.empty()) {
    LoadDefaultKeyMapping();
    return;
  }
  std::string error;
  if (auto table = KeyMapJson::Read(stored, error)) {
    // The stored table replaces the current one whole; Load itself merges no defaults into it.
    keyMapping_ = std::move(*table);
    return;
  }
  // The game must stay playable: the stored table is kept until the player saves another.
  engine::Log::Warning("Key bindings: the stored table is broken ({}); the defaults are used",
                       error);
  LoadDefaultKeyMapping();
}

void InputController::LoadDefaultKeyMapping() { keyMapping_ = DefaultMapping(); }

void InputController::Save() {
  auto* prefs = engine_.FindSingleton<GlobalPlayerPrefs>();
  if (!prefs) {
    engine::Log::Warning("Key bindings: no preferences to save them in");
    return;
  }
  prefs->SetKeyMapping(KeyMapJson::Write(keyMapping_));
}

// Lets a combination win over the plain key inside it. With LeftControl held, pressing 1 fits both
// "Ability 01" and "Ability 11"; the plain one is claimed here, so only "Ability 11" acts. Plain
// bindings do not claim keys from each other, so Space answers both "Default Attack" and "Change
// And Attack Target".
bool InputController::ClaimedByModifiedBinding(const KeyMap& map, KeyCode key) const {
  if (map.ModifierKeyCode != KeyCode::None) return false;
  for (const auto& [name, other] : keyMapping_.entries()) {
    if (other.ModifierKeyCode == KeyCode::None || &other == &map) continue;
    if ((other.KeyCode == key || other.AltKeyCode == key) && Held(engine_, other.ModifierKeyCode)) {
      return true;
    }
  }
  return false;
}

bool InputController::Acts(const KeyMap& map, KeyQuery query) const {
  // The modifier need only be held, even when the query asks for a fresh press; the press itself
  // must come from the main or alternative key.
  if (map.ModifierKeyCode != KeyCode::None && !Held(engine_, map.ModifierKeyCode)) return false;
  for (KeyCode key : {map.KeyCode, map.AltKeyCode}) {
    // An empty slot is ruled out first, since None would also match the empty slots of other
    // bindings in the claim check.
    if (key != KeyCode::None && query(engine_, key) && !ClaimedByModifiedBinding(map, key)) {
      return true;
    }
  }
  return false;
}

bool InputController::GetKey(std::string_view name) const {
  const KeyMap* map = keyMapping_.Find(name);
  return map && Acts(*map, &Held);
}

bool InputController::GetKeyDown(std::string_view name) const {
  const KeyMap* map = keyMapping_.Find(name);
  return map && Acts(*map, &WentDown);
}

std::string InputController::GetKeyDisplayName(std::string_view name) const {
  const KeyMap* map = keyMapping_.Find(name);
  // "<nf>" means the action is not in the table, "<?>" that it has no key. The fallback names one
  // key without its modifier, so a combination shows in full only through its display text.
  if (!map) return "<nf>";
  if (map->KeyCode == KeyCode::None && map->AltKeyCode == KeyCode::None) return "<?>";
  if (map->ShortcutDisplay && !map->ShortcutDisplay->empty()) return *map->ShortcutDisplay;
  return engine::input::KeyName(map->KeyCode != KeyCode::None ? map->KeyCode : map->AltKeyCode);
}

engine::Vector2 InputController::GetAxis() const {
  // InputsEnabled silences the axis alone; GetKey and GetKeyDown do not consult it.
  if (!GameSettings::Runtime(engine_).InputsEnabled) return {0, 0};
  // With opposite keys held, right beats left and up beats down. Diagonals come back as {1, 1},
  // not scaled to unit length.
  float x = GetKey("Walk Right") ? 1.0f : GetKey("Walk Left") ? -1.0f : 0.0f;
  float y = GetKey("Walk Up") ? 1.0f : GetKey("Walk Down") ? -1.0f : 0.0f;
  return {x, y};
}

SetKeyResult InputController::SetKey(std::string_view name, const KeyMap& map) {
  // Only a binding with both a main key and a modifier is compared with the others; a plain one
  // may share its key, as the defaults do with Space.
  if (map.KeyCode != KeyCode::None && map.ModifierKeyCode != KeyCode::None) {
    for (const auto& [otherName, other] : keyMapping_.entries()) {
      if (otherName == name) continue;
      // map.KeyCode is known to be set here, so the first comparison needs no None test. The
      // others do, or two empty alternatives would count as a clash.
      const bool overlap =
          other.KeyCode == map.KeyCode ||
          (other.KeyCode != KeyCode::None && other.KeyCode == map.AltKeyCode) ||
          (other.AltKeyCode != KeyCode::None &&
           (other.AltKeyCode == map.KeyCode || other.AltKeyCode == map.AltKeyCode));
      // The same key under another modifier is allowed. Giving "Ability 12" LeftControl and 1
      // clashes with "Ability 11" and leaves the table unchanged.
      if (overlap && other.ModifierKeyCode == map.ModifierKeyCode) {
        ShowError("keycode_already_bound_message", GetKeyDisplayName(otherName));
        return SetKeyResult::Clash;
      }
    }
  }
  // Set also adds new names, as building the defaults shows, so an unknown action has to be turned
  // away before it.
  if (!keyMapping_.Contains(name)) {
    ShowError("keymap_not_found_message", "");
    return SetKeyResult::NotFound;
  }
  keyMapping_.Set(name, map);
  return SetKeyResult::Stored;
}

void InputController::ShowError(std::string_view key, std::string_view argument) const {
  auto* language = engine_.FindSingleton<LanguageModule>();
  // Without a language module the key itself serves as the pattern; it has no placeholder, so the
  // argument is dropped from the message.
  const std::string pattern = language ? language->GetText(key) : std::string(key);
  const std::string text = engine::text::TextFormat::Format(pattern, {argument});
  if (auto* notices = engine_.FindSingleton<IPlayerNotices>()) {
    notices->ShowErrorToast(text, ToastSeconds);
  } else {
    engine::Log::Warning("Key bindings: {}", text);
  }
}

}  // namespace game
