#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devbackend {

// Dates are kept as seconds since 1970-01-01 UTC. The earliest date, 0001-01-01 00:00:00, stands
// for "never" (no ban, no mute, no premium time), as the game reads the smallest date value.
inline constexpr int64_t kNeverDate = -62135596800;

// "yyyy-MM-dd HH:mm:ss" as the game writes it, or the same with a "T", an optional fraction
// (dropped) and an optional "Z"; always read as UTC. Empty or malformed text gives nothing.
std::optional<int64_t> ParseDateText(std::string_view text);
// "yyyy-MM-ddTHH:mm:ssZ".
std::string FormatDate(int64_t seconds);

}  // namespace devbackend
