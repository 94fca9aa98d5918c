#pragma once
#include <concepts>
#include <cstdint>
#include <string_view>

namespace engine::net {

// A message is a plain struct that names itself and has a Serializer:
//   struct PlayerSpawnMessage {
//     static constexpr std::string_view kMessageName = "PlayerSpawnMessage";
//     ...
//   };
template <typename T>
concept NetworkMessage = requires {
  { T::kMessageName } -> std::convertible_to<std::string_view>;
};

// 32-bit FNV-1a of the name's bytes, folded to 16 bits by xor-ing its high half onto its low
// half, so that every bit of the hash counts. Stable across builds and peers.
constexpr uint16_t MessageIdFromName(std::string_view name) {
  uint32_t hash = 2'166'136'261u;
  for (char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16'777'619u;
  }
  return static_cast<uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

template <NetworkMessage T>
constexpr uint16_t MessageId() {
  return MessageIdFromName(T::kMessageName);
}

}  // namespace engine::net
