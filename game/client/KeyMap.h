#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/KeyCode.h"

namespace game {

// One named binding: a main key and an alternative that act alike, and a modifier that must be
// held with them (None for none).
struct KeyMap {
  // What the HUD shows for the binding ("C+1"); the key's own name when empty or absent.
  std::optional<std::string> ShortcutDisplay;
  engine::input::KeyCode ModifierKeyCode = engine::input::KeyCode::None;
  engine::input::KeyCode KeyCode = engine::input::KeyCode::None;
  engine::input::KeyCode AltKeyCode = engine::input::KeyCode::None;
  // Listed in the key-map window.
  bool IsConfigurable = true;

  bool operator==(const KeyMap&) const = default;
};

// Bindings by name, in the order they were added (the window's rows, the stored JSON).
class KeyMapTable {
 public:
  using Entry = std::pair<std::string, KeyMap>;

  const KeyMap* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Appends a new name; replaces the record of a known one in its place.
  void Set(std::string_view name, const KeyMap& map);

  const std::vector<Entry>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool operator==(const KeyMapTable&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
