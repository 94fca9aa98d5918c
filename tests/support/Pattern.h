#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// Bytes that differ from place to place and from seed to seed, so that a packet cut, reordered
// or mixed with another does not compare equal.
inline std::vector<uint8_t> Pattern(std::size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + i / 251);
  return bytes;
}

}  // namespace testing_support
