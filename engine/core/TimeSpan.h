/*
 * Holds a duration as one signed 64-bit tick count, on which sums, differences and comparisons
 * work exactly. Doubles appear only at the edges: the From functions round into ticks through
 * FromUnits, and the Total functions divide back out through Total.
 */
#pragma once
#include <cmath>
#include <compare>
#include <cstdint>

namespace engine {

// A signed duration in 100-nanosecond ticks, the unit of DateTime.
class TimeSpan {
 public:
  // Each unit builds on the one before in int64_t; a day is 864,000,000,000 ticks, far beyond 32
  // bits.
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  // Explicit, so that a bare integer is not taken for a duration by accident.
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

  static TimeSpan FromDays(double days) { return FromUnits(days, kTicksPerDay); }
  static TimeSpan FromHours(double hours) { return FromUnits(hours, kTicksPerHour); }
  static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, kTicksPerMinute); }
  static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
  static TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, kTicksPerMillisecond); }

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole days, cut toward zero.
  constexpr int32_t Days() const { return static_cast<int32_t>(ticks_ / kTicksPerDay); }
  // Keeps the fraction and sign that Days() cuts: for -36 hours this gives -1.5, Days() gives -1.
  constexpr double TotalDays() const { return Total(kTicksPerDay); }
  constexpr double TotalHours() const { return Total(kTicksPerHour); }
  constexpr double TotalMinutes() const { return Total(kTicksPerMinute); }
  constexpr double TotalSeconds() const { return Total(kTicksPerSecond); }
  constexpr double TotalMilliseconds() const { return Total(kTicksPerMillisecond); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  static TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // Rounds to the nearest tick, halves away from zero: 1.5 seconds becomes 15,000,000 ticks.
    return TimeSpan(std::llround(value * static_cast<double>(ticksPerUnit)));
  }
  constexpr double Total(int64_t ticksPerUnit) const {
    // A double holds tick counts exactly up to 2^53, about 28 years; longer spans may lose their
    // last ticks.
    return static_cast<double>(ticks_) / static_cast<double>(ticksPerUnit);
  }

  int64_t ticks_ = 0;
};

}  // namespace engine
