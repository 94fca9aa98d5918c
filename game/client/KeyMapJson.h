#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/client/KeyMap.h"

namespace game {

// The stored form of a key table: one compact JSON object whose members are the binding names in
// table order, each {"ShortcutDisplay": text or null, "ModifierKeyCode", "KeyCode", "AltKeyCode":
// key numbers, "IsConfigurable": bool}.
struct KeyMapJson final {
  KeyMapJson() = delete;

  static constexpr size_t MaxTextBytes = 64 * 1024;
  static constexpr size_t MaxBindings = 256;
  static constexpr size_t MaxNameBytes = 64;

  static std::string Write(const KeyMapTable& table);
  // nullopt with the reason when the text is no such object, or a binding is malformed or holds
  // a key number outside the keyboard-and-mouse numbering.
  static std::optional<KeyMapTable> Read(std::string_view text, std::string& error);
};

}  // namespace game
