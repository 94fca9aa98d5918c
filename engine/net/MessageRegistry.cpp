/*
 * Keeps one entry per message id, where the first registration stays and a conflicting one throws
 * without changing the table.
 */
#include "engine/net/MessageRegistry.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine::net {

uint16_t MessageRegistry::Add(uint16_t id, std::string_view name, std::type_index type) {
  const auto [it, added] = entries_.try_emplace(id, Entry{std::string(name), type});
  if (added) return id;
  const Entry& existing = it->second;
  if (existing.type == type) return id;
  if (existing.name == name) {
    throw std::logic_error(
        fmt::format("two message types are both named '{}': give one another name", name));
  }
  throw std::logic_error(
      fmt::format("message '{}' has id 0x{:04x}, already taken by message '{}': rename one of them",
                  name, id, existing.name));
}

std::optional<std::string_view> MessageRegistry::NameOf(uint16_t id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  // The view points into the entry's own string, which stays put when the map grows, so it is
  // valid as long as the registry lives.
  return it->second.name;
}

}  // namespace engine::net
