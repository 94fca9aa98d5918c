/*
 * Turns calendar fields, ISO 8601 text, OLE Automation dates and the system clock into one count
 * of 100 ns ticks since 0001-01-01, and back. The tick count is the only stored time: the calendar
 * getters derive their fields from it on each call through CivilFromDays, while the constructor
 * goes the other way through DaysFromCivil. Arithmetic goes through Add, which checks the range
 * before it adds. The text and OLE readers end in a constructor or Add, so their results meet the
 * same limits.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {
namespace {

constexpr int64_t kTicksPerMs = TimeSpan::kTicksPerMillisecond;
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
constexpr int64_t kMillisPerDay = kTicksPerDay / kTicksPerMs;
constexpr int64_t kDaysTo1899 = 693'593;  // 0001-01-01 to 1899-12-30, the OLE epoch
constexpr int64_t kDaysTo1970 = 719'162;  // 0001-01-01 to the Unix epoch
constexpr int64_t kDaysTo10000 = 3'652'059;
constexpr int64_t kOADateOffsetTicks = kDaysTo1899 * kTicksPerDay;
// As a day count this is 36,159. The exclusive bound kOADateMin lies one day lower, since 693,593
// - 657,435 = 36,158, so -657,434.0 is the earliest whole OLE day that FromOADate accepts.
constexpr int64_t kOADateMinTicks = (36'524 - 365) * kTicksPerDay;  // 0100-01-01
constexpr double kOADateMin = -657'435.0;
constexpr double kOADateMax = 2'958'466.0;

struct Civil {
  int year;
  int month;
  int day;
};

// Proleptic Gregorian calendar conversions after H. Hinnant's days_from_civil / civil_from_days,
// counted from 0001-01-01.
int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before. For 0001-01-01, y is 0 and doy is (153 * 10 + 2) / 5 =
  // 306, and 306 - 719,468 + 719,162 gives day 0. Callers pass year 1 or later, so y is not
  // negative and plain division finds the era.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146'097 + doe - 719'468 + kDaysTo1970;
}

Civil CivilFromDays(int64_t days) {
  // The inverse of DaysFromCivil. Day 0 becomes z = 306, then mp = 1532 / 153 = 10, which yields
  // day 1, month 1 and, with the step back from March-based years, year 1.
  const int64_t z = days - kDaysTo1970 + 719'468;
  const int64_t era = z / 146'097;  // never negative: days start at 0001-01-01
  const int doe = static_cast<int>(z - era * 146'097);
  // The leap days are taken out before dividing by 365. The last term matters only on the final
  // day of a 400-year era: 146,096 - 100 + 4 - 1 = 145,999 gives year 399, where without it
  // 146,000 would give 400.
  const int yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int day = doy - (153 * mp + 2) / 5 + 1;
  const int month = mp < 10 ? mp + 3 : mp - 9;
  const int year = static_cast<int>(era * 400 + yoe) + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Month must already be 1 to 12, as it indexes the table directly.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t CheckedTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks) {
    throw std::out_of_range("date and time out of range (ticks " + std::to_string(ticks) + ")");
  }
  return ticks;
}

// Reads exactly `count` decimal digits at `pos`, advancing it.
std::optional<int> Digits(std::string_view text, std::size_t& pos, std::size_t count) {
  // On failure pos stays where it was; it moves only after the whole group has been read. Signs
  // and blanks are refused like other non-digits.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return value;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  // A mismatch leaves pos alone, so TryParseIso can also use this to probe for an optional '.' or
  // 'Z'.
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // The month is tested before DaysInMonth is called, because the short circuit keeps a bad month
  // from indexing its table. A leap second (second 60) is refused.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    char text[64];
    std::snprintf(text, sizeof text, "invalid date and time %d-%d-%d %d:%d:%d.%d", year, month, day,
                  hour, minute, second, millisecond);
    throw std::out_of_range(text);
  }
  ticks_ = DaysFromCivil(year, month, day) * kTicksPerDay + hour * TimeSpan::kTicksPerHour +
           minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
           millisecond * kTicksPerMs;
}

DateTime DateTime::UtcNow() {
  const auto sinceUnix =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
          std::chrono::system_clock::now().time_since_epoch());
  return DateTime(kDaysTo1970 * kTicksPerDay + sinceUnix.count(), DateTimeKind::Utc);
}

int DateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / kTicksPerDay).day; }
// Tick 0 is a midnight, so the time of day needs only division and remainder, with no calendar
// conversion.
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMs % 1000); }

DateTime DateTime::Add(TimeSpan span) const {
  const int64_t delta = span.Ticks();
  // The limit is compared with the difference instead of the sum, so the sum is not formed until
  // it is known to fit. The result keeps this value's kind.
  if ((delta > 0 && ticks_ > kMaxTicks - delta) || (delta < 0 && ticks_ < -delta)) {
    throw std::out_of_range("date and time arithmetic out of range");
  }
  return DateTime(ticks_ + delta, kind_);
}

double DateTime::ToOADate() const {
  int64_t ticks = ticks_;
  if (ticks == 0) return 0.0;
  // A bare time of day (the default date) counts as that time on the OLE epoch.
  if (ticks < kTicksPerDay) ticks += kOADateOffsetTicks;
  if (ticks < kOADateMinTicks) {
    throw std::overflow_error("date before year 100 has no OLE Automation date");
  }
  // Ticks below a millisecond are dropped here, by truncation toward zero.
  int64_t millis = (ticks - kOADateOffsetTicks) / kTicksPerMs;
  if (millis < 0) {
    // Before the epoch the whole days count back but the fraction forward.
    const int64_t fraction = millis % kMillisPerDay;
    // 1899-12-29 06:00 lies 0.75 days before the epoch: millis and fraction are both -64,800,000,
    // and subtracting 2 * 21,600,000 gives -108,000,000, which is -1.25 days. Whole days are left
    // out, as the formula would move them by two days.
    if (fraction != 0) millis -= (kMillisPerDay + fraction) * 2;
  }
  return static_cast<double>(millis) / static_cast<double>(kMillisPerDay);
}

DateTime DateTime::FromOADate(double days) {
  // Written as negated comparisons so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(days < kOADateMax) || !(days > kOADateMin)) {
    throw std::out_of_range("OLE Automation date out of range: " + std::to_string(days));
  }
  // Adding half a millisecond away from zero makes the truncating cast round to the nearest
  // millisecond.
  int64_t millis =
      static_cast<int64_t>(days * static_cast<double>(kMillisPerDay) + (days >= 0 ? 0.5 : -0.5));
  // Mirrors the fraction back: -1.25 is -108,000,000 ms with remainder -21,600,000, so millis
  // becomes -64,800,000, which is 1899-12-29 06:00.
  if (millis < 0) millis -= (millis % kMillisPerDay) * 2;
  millis += kOADateOffsetTicks / kTicksPerMs;
  // Still needed after the first check, because a value just under kOADateMax can round up to the
  // first millisecond of year 10000.
  if (millis < 0 || millis >= kDaysTo10000 * kMillisPerDay) {
    throw std::out_of_range("OLE Automation date out of range: " + std::to_string(days));
  }
  return DateTime(millis * kTicksPerMs);
}

std::string DateTime::ToIsoString() const {
  const Civil date = CivilFromDays(ticks_ / kTicksPerDay);
  char text[32];
  // The fraction is cut to milliseconds, so reading the text back can lose up to 9,999 ticks.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", date.year, date.month,
                date.day, Hour(), Minute(), Second(), Millisecond(),
                kind_ == DateTimeKind::Utc ? "Z" : "");
  return text;
}

std::optional<DateTime> DateTime::TryParseIso(std::string_view text) {
  std::size_t pos = 0;
  const auto year = Digits(text, pos, 4);
  if (!year || !Expect(text, pos, '-')) return std::nullopt;
  const auto month = Digits(text, pos, 2);
  if (!month || !Expect(text, pos, '-')) return std::nullopt;
  const auto day = Digits(text, pos, 2);
  if (!day || !Expect(text, pos, 'T')) return std::nullopt;
  const auto hour = Digits(text, pos, 2);
  if (!hour || !Expect(text, pos, ':')) return std::nullopt;
  const auto minute = Digits(text, pos, 2);
  if (!minute || !Expect(text, pos, ':')) return std::nullopt;
  const auto second = Digits(text, pos, 2);
  if (!second) return std::nullopt;

  int64_t fractionTicks = 0;
  if (Expect(text, pos, '.')) {
    // Each digit is worth a tenth of the one before: ".5" adds 5 * 1,000,000 ticks and ".0000001"
    // adds one. An eighth digit would be finer than a tick and is refused.
    int64_t scale = TimeSpan::kTicksPerSecond;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (++digits > 7) return std::nullopt;
      scale /= 10;
      fractionTicks += (text[pos++] - '0') * scale;
    }
    if (digits == 0) return std::nullopt;
  }

  DateTimeKind kind = DateTimeKind::Unspecified;
  int64_t offsetTicks = 0;
  if (Expect(text, pos, 'Z')) {
    kind = DateTimeKind::Utc;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos++] == '-' ? -1 : 1;
    const auto offsetHours = Digits(text, pos, 2);
    if (!offsetHours || !Expect(text, pos, ':')) return std::nullopt;
    const auto offsetMinutes = Digits(text, pos, 2);
    if (!offsetMinutes || *offsetHours > 14 || *offsetMinutes > 59) return std::nullopt;
    // The offset is how far the written time is ahead of universal time, so it is subtracted
    // below: 12:00+02:00 becomes 10:00 Utc.
    offsetTicks = sign * (*offsetHours * TimeSpan::kTicksPerHour +
                          *offsetMinutes * TimeSpan::kTicksPerMinute);
    kind = DateTimeKind::Utc;
  }
  // Text left over after the suffix makes the whole input invalid.
  if (pos != text.size()) return std::nullopt;

  // The constructor rejects impossible fields such as month 13, and AddTicks rejects a result
  // outside the range, as with 0001-01-01T00:00:00+01:00. Both throw std::out_of_range, which
  // becomes an empty result here.
  try {
    const DateTime local(*year, *month, *day, *hour, *minute, *second, 0, kind);
    return local.AddTicks(fractionTicks - offsetTicks);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

DateTime DateTime::ParseIso(std::string_view text) {
  if (auto value = TryParseIso(text)) return *value;
  throw std::invalid_argument("not an ISO 8601 date and time: \"" + std::string(text) + "\"");
}

}  // namespace engine
