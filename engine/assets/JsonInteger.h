#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace engine::assets {

// A JSON number as an I when it is a whole number an I can hold: 3 and 3.0 are, 3.5, 1e300 and a
// string are not. nlohmann's get<int>() converts whatever it finds, which is undefined for a
// double outside the range, so every reader of an integer from outside input goes through here.
template <std::integral I, typename Json>
requires(!std::same_as<I, bool>) std::optional<I> JsonInteger(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.template get<std::uint64_t>();
    if (!std::in_range<I>(n)) return std::nullopt;
    return static_cast<I>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.template get<std::int64_t>();
    if (!std::in_range<I>(n)) return std::nullopt;
    return static_cast<I>(n);
  }
  if (value.is_number_float()) {
    // The limits' neighbours are powers of two, exact as doubles; NaN fails both comparisons.
    const double d = value.template get<double>();
    constexpr double kBelow = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double kAbove = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
    if (!(d >= kBelow && d < kAbove) || d != std::trunc(d)) return std::nullopt;
    return static_cast<I>(d);
  }
  return std::nullopt;
}

}  // namespace engine::assets
