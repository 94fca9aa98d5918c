/*
 * Keeps remote calls in one process-wide map keyed by the 16-bit hash of their full name, so
 * registration and lookup by name or number share a key.
 */
#include "engine/net/RemoteCallRegistry.h"

#include <stdexcept>

#include "engine/net/MessageId.h"

namespace engine::net {

RemoteCallRegistry& RemoteCallRegistry::Global() {
  static RemoteCallRegistry registry;
  return registry;
}

uint16_t RemoteCallRegistry::HashOf(std::string_view fullName) {
  return MessageIdFromName(fullName);
}

const RemoteCallEntry& RemoteCallRegistry::Add(RemoteCallEntry entry) {
  entry.hash = HashOf(entry.name);
  auto it = entries_.find(entry.hash);
  if (it != entries_.end() && it->second.name != entry.name)
    throw std::logic_error("remote call " + entry.name + " collides with " + it->second.name);
  // Re-adding a name overwrites its entry in place. The map never moves its elements, so pointers
  // held in call slots survive later additions.
  auto& stored = entries_[entry.hash];
  stored = std::move(entry);
  return stored;
}

const RemoteCallEntry* RemoteCallRegistry::Find(uint16_t hash) const {
  auto it = entries_.find(hash);
  return it == entries_.end() ? nullptr : &it->second;
}

const RemoteCallEntry* RemoteCallRegistry::Find(std::string_view fullName) const {
  // A name never added may share a stored hash, so the names must match too.
  const RemoteCallEntry* entry = Find(HashOf(fullName));
  return entry && entry->name == fullName ? entry : nullptr;
}

}  // namespace engine::net
