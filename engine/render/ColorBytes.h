/*
 * Turns float colours into bytes, clamping each channel first: 1.5 becomes 255, and 0.5 gives
 * 127.5, which rounds to 128.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::render {

struct ColorBytes {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;
};

inline uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
inline ColorBytes ToBytes(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace engine::render
