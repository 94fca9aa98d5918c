/*
 * Turns a key table into the text that is stored, and back. Write follows the table's order and
 * the ordered JSON type keeps it, so a table read back has the same rows in the same places. Read
 * checks from the outside in: length, syntax, number of bindings, then each binding in turn. The
 * first defect ends it with a reason in error and no table, so a half-read table never reaches the
 * caller.
 */
#include "game/client/KeyMapJson.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

using engine::input::KeyCode;

// Takes the number as 64 bits before the range check, so one too large for a 32-bit key is refused
// and not cut down to a valid one. A text, a fraction or an absent member gives nullopt as well.
std::optional<KeyCode> ReadKey(const nlohmann::ordered_json& binding, const char* member) {
  auto found = binding.find(member);
  if (found == binding.end() || !found->is_number_integer()) return std::nullopt;
  const int64_t number = found->get<int64_t>();
  if (number < 0 || number > static_cast<int64_t>(KeyCode::Mouse6)) return std::nullopt;
  return static_cast<KeyCode>(number);
}

}  // namespace

std::string KeyMapJson::Write(const KeyMapTable& table) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [name, map] : table.entries()) {
    nlohmann::ordered_json binding = nlohmann::ordered_json::object();
    if (map.ShortcutDisplay) {
      binding["ShortcutDisplay"] = *map.ShortcutDisplay;
    } else {
      binding["ShortcutDisplay"] = nullptr;
    }
    binding["ModifierKeyCode"] = static_cast<int32_t>(map.ModifierKeyCode);
    binding["KeyCode"] = static_cast<int32_t>(map.KeyCode);
    binding["AltKeyCode"] = static_cast<int32_t>(map.AltKeyCode);
    binding["IsConfigurable"] = map.IsConfigurable;
    json[name] = std::move(binding);
  }
  // With the replace handler, invalid UTF-8 in a name or display text becomes a replacement
  // character; the default handler would throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<KeyMapTable> KeyMapJson::Read(std::string_view text, std::string& error) {
  if (text.size() > MaxTextBytes) {
    error = "longer than " + std::to_string(MaxTextBytes) + " bytes";
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which is tested
  // next.
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  if (json.size() > MaxBindings) {
    error = "more than " + std::to_string(MaxBindings) + " bindings";
    return std::nullopt;
  }
  KeyMapTable table;
  for (const auto& [name, binding] : json.items()) {
    if (name.empty() || name.size() > MaxNameBytes) {
      error = "a binding name is empty or too long";
      return std::nullopt;
    }
    if (!binding.is_object()) {
      error = "the binding \"" + name + "\" is not an object";
      return std::nullopt;
    }
    KeyMap map;
    auto display = binding.find("ShortcutDisplay");
    // Absent and null both leave the display text unset; the other four members are required.
    if (display != binding.end() && display->is_string()) {
      map.ShortcutDisplay = display->get<std::string>();
    } else if (display != binding.end() && !display->is_null()) {
      error = "the binding \"" + name + "\" has a ShortcutDisplay that is no text";
      return std::nullopt;
    }
    auto modifier = ReadKey(binding, "ModifierKeyCode");
    auto key = ReadKey(binding, "KeyCode");
    auto alt = ReadKey(binding, "AltKeyCode");
    auto configurable = binding.find("IsConfigurable");
    if (!modifier || !key || !alt || configurable == binding.end() || !configurable->is_boolean()) {
      error = "the binding \"" + name + "\" lacks a key number or IsConfigurable";
      return std::nullopt;
    }
    map.ModifierKeyCode = *modifier;
    map.KeyCode = *key;
    map.AltKeyCode = *alt;
    map.IsConfigurable = configurable->get<bool>();
    table.Set(name, map);
  }
  return table;
}

}  // namespace game
