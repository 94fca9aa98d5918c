#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace engine {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// An instant as the platform counts it: 100-nanosecond ticks since 0001-01-01 00:00, years 1 to
// 9999, with a kind that says whether it is universal or local time. The kind does not take part
// in comparisons. Out-of-range construction or arithmetic throws std::out_of_range.
class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime UtcNow();

  constexpr int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

  constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
  constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

  // OLE Automation date: days since 1899-12-30 00:00, the time of day as the fraction. Before
  // that day the whole part counts back and the fraction still forward (-1.25 is 1899-12-29
  // 06:00). Precision is the millisecond. ToOADate throws std::overflow_error before year 100;
  // FromOADate throws std::out_of_range outside (-657435, 2958466) and for NaN, and gives
  // an Unspecified kind.
  double ToOADate() const;
  static DateTime FromOADate(double days);

  // "2025-08-11T12:34:56.789" with "Z" for Utc; Local and Unspecified carry no suffix.
  std::string ToIsoString() const;
  // "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7 digits and an optional "Z" or
  // "+hh:mm"/"-hh:mm". "Z" gives Utc, an offset is applied and gives Utc, none gives Unspecified.
  static std::optional<DateTime> TryParseIso(std::string_view text);
  // As TryParseIso; throws std::invalid_argument naming the text.
  static DateTime ParseIso(std::string_view text);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
