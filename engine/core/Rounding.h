#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// The game's rules round single-precision values half to even (std::nearbyint under the
// default rounding mode) and convert to 32-bit integers. Out-of-range values saturate and NaN
// gives 0, so a broken number never reaches undefined behaviour.
inline int32_t SaturateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t RoundToInt(float value) { return SaturateToInt(std::nearbyint(value)); }
inline int32_t CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }
inline int32_t FloorToInt(float value) { return SaturateToInt(std::floor(value)); }

}  // namespace engine
