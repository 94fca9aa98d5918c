/*
 * Keeps the table as a vector searched from the front, so names stay unique and in the order they
 * were first set.
 */
#include "game/client/KeyMap.h"

namespace game {

const KeyMap* KeyMapTable::Find(std::string_view name) const {
  for (const auto& [entryName, map] : entries_) {
    if (entryName == name) return &map;
  }
  return nullptr;
}

void KeyMapTable::Set(std::string_view name, const KeyMap& map) {
  for (auto& [entryName, entryMap] : entries_) {
    if (entryName == name) {
      entryMap = map;
      return;
    }
  }
  // Growing the vector may move the entries, so a pointer from an earlier Find must not be kept.
  entries_.emplace_back(std::string(name), map);
}

}  // namespace game
