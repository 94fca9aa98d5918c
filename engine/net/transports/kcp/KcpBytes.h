#pragma once
// The little-endian integers of KCP's segments and of the connection's datagrams.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::net::kcp_bytes {

inline uint16_t Read16(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t Read32(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

inline void Store16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void Store32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Appended whole, not byte by byte: these run for every segment and datagram.
inline void Put16(std::vector<uint8_t>& out, uint16_t value) {
  uint8_t bytes[2];
  Store16(bytes, value);
  out.insert(out.end(), bytes, bytes + 2);
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  Store32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace engine::net::kcp_bytes
