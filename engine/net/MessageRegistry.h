#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/net/MessageId.h"

namespace engine::net {

// The message types a program speaks, by id. Registering two types whose ids collide (or two
// types under one name) throws std::logic_error naming both, at start-up before any connection.
class MessageRegistry {
 public:
  // Registering the same type again is harmless; returns its id.
  template <NetworkMessage T>
  uint16_t Register() {
    return Add(MessageId<T>(), T::kMessageName, typeid(T));
  }

  bool Contains(uint16_t id) const { return entries_.contains(id); }
  // For log lines about an incoming message: nullopt for an id nobody registered.
  std::optional<std::string_view> NameOf(uint16_t id) const;

 private:
  struct Entry {
    std::string name;
    std::type_index type;
  };

  uint16_t Add(uint16_t id, std::string_view name, std::type_index type);

  std::unordered_map<uint16_t, Entry> entries_;
};

}  // namespace engine::net
