/*
 * Checks DateTime against fixed values: conversion to and from OLE Automation dates, calendar
 * parts, range limits, arithmetic and ISO text. Since equality compares only the ticks, tests that
 * care about the kind check it separately. Constructors, arithmetic, FromOADate and ParseIso
 * report bad input by throwing, while TryParseIso returns an empty optional.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace {

struct OADateCase {
  DateTime date;
  double days;
};

TEST(DateTime, OADatesCountDaysFromTheEndOf1899) {
  // For -1.25 the whole part -1 leads back to 29 December and the .25 then counts 6 hours forward
  // from midnight. In the same way -2.75 is 28 December at 18:00, not a point 2.75 days before the
  // epoch.
  const OADateCase cases[] = {
      {DateTime(1899, 12, 30), 0.0},
      {DateTime(1899, 12, 30, 12, 0, 0), 0.5},
      {DateTime(1899, 12, 31), 1.0},
      {DateTime(1900, 1, 1), 2.0},
      {DateTime(1899, 12, 29), -1.0},
      // Before the epoch the whole part counts back and the fraction forward.
      {DateTime(1899, 12, 29, 6, 0, 0), -1.25},
      {DateTime(1899, 12, 28, 18, 0, 0), -2.75},
      {DateTime(1800, 1, 1, 6, 0, 0), -36522.25},
      {DateTime(2025, 8, 11, 12, 34, 56, 789), 45880.524268391204},
      {DateTime(100, 1, 1), -657434.0},
      {DateTime(9999, 12, 31), 2958465.0},
  };
  for (const auto& [date, days] : cases) {
    EXPECT_DOUBLE_EQ(date.ToOADate(), days) << date.ToIsoString();
    // The way back must hit the exact tick, so the double has to be rounded to a whole
    // millisecond: 45880.524268391204 gives .789 and nothing beside it.
    EXPECT_EQ(DateTime::FromOADate(days), date) << days;
  }
}

TEST(DateTime, OADateRoundTripsToTheMillisecond) {
  // Either side of the epoch, with odd milliseconds that a double cannot hold exactly.
  for (const DateTime date :
       {DateTime(2025, 8, 11, 23, 59, 59, 999), DateTime(1899, 12, 29, 0, 0, 0, 1),
        DateTime(1754, 3, 7, 13, 14, 15, 333), DateTime(1970, 1, 1, 0, 0, 0, 7),
        DateTime(9999, 12, 31, 23, 59, 59, 999)}) {
    EXPECT_EQ(DateTime::FromOADate(date.ToOADate()), date) << date.ToIsoString();
  }
  // Sub-millisecond ticks do not travel.
  const DateTime precise = DateTime(2025, 8, 11, 1, 2, 3, 456).AddTicks(7'890);
  // A millisecond has 10,000 ticks, so 7,890 of them are 0.789 ms. They are cut off and not
  // rounded up to .457.
  EXPECT_EQ(DateTime::FromOADate(precise.ToOADate()), DateTime(2025, 8, 11, 1, 2, 3, 456));
}

TEST(DateTime, OADateEdges) {
  // The default value is the epoch itself, a bare time of day lies on the epoch's day.
  EXPECT_EQ(DateTime().ToOADate(), 0.0);
  // This value is 6 hours after tick zero, in year 1, which is far below the range for OA dates.
  // Such a time within the first day counts from the epoch instead, which gives 6 / 24 = 0.25.
  EXPECT_DOUBLE_EQ(DateTime(TimeSpan::kTicksPerHour * 6).ToOADate(), 0.25);
  // Year 100 is the first that can be converted, so the last day of 99 throws. This direction
  // throws overflow_error, whereas FromOADate throws out_of_range.
  EXPECT_THROW(DateTime(99, 12, 31).ToOADate(), std::overflow_error);
  // The two numbers lie one day outside the lowest and highest dates of the table above. NaN
  // compares false with everything, so a check that only asks for too small or too big would let
  // it through.
  for (double days : {-657435.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(DateTime::FromOADate(days), std::out_of_range) << days;
  }
  EXPECT_EQ(DateTime::FromOADate(0).Kind(), DateTimeKind::Unspecified);
}

TEST(DateTime, ComponentsOfEdgeDates) {
  const DateTime leap(2024, 2, 29, 23, 59, 58, 999);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.Hour(), 23);
  EXPECT_EQ(leap.Minute(), 59);
  EXPECT_EQ(leap.Second(), 58);
  EXPECT_EQ(leap.Millisecond(), 999);
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  // .999 plus 9,999 ticks is the last tick before the year 10000; one more would be out of range.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9'999).Ticks(), DateTime::kMaxTicks);
  // Ticks as the platform counts them.
  EXPECT_EQ(DateTime(2025, 8, 11, 12, 34, 56).Ticks(), 638'905'124'960'000'000);
  // 2000 is divisible by 400 and so has a 29 February, unlike 1900, which the next test expects to
  // be refused.
  const DateTime endOfCentury = DateTime(2000, 3, 1).AddDays(-1);
  EXPECT_EQ(endOfCentury.Month(), 2);
  EXPECT_EQ(endOfCentury.Day(), 29);
}

TEST(DateTime, RefusesInvalidDatesAndOverflow) {
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2025, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2025, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  EXPECT_THROW(DateTime(1, 1, 1).AddTicks(-1), std::out_of_range);
  EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
}

TEST(DateTime, ArithmeticKeepsTheKindAndComparisonIgnoresIt) {
  const DateTime utc(2025, 8, 11, 0, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(utc.AddHours(36).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(utc.AddHours(36), DateTime(2025, 8, 12, 12, 0, 0));
  EXPECT_EQ((utc + TimeSpan::FromMinutes(90)) - utc, TimeSpan::FromMinutes(90));
  // The difference is minus 2 days and 23 hours. Days() cuts towards zero and gives -2, where
  // rounding down would give -3.
  EXPECT_EQ((DateTime(2025, 8, 11) - DateTime(2025, 8, 13, 23, 0, 0)).Days(), -2);
  EXPECT_LT(utc, utc.AddMilliseconds(1));
}

struct IsoCase {
  const char* text;
  DateTime expected;
};

TEST(DateTime, ParsesTheBackendsIsoForms) {
  // An offset is taken off to reach UTC: 12:34:56+02:00 becomes 10:34:56, and 23:30 with -03:30
  // becomes 03:00 on the next day. Text with neither Z nor offset keeps the constructor's default
  // kind. Seven fraction digits reach down to single ticks, so .1234567 is 123 ms and 4,567 ticks.
  const IsoCase cases[] = {
      {"2025-08-11T12:34:56", DateTime(2025, 8, 11, 12, 34, 56)},
      {"2025-08-11T12:34:56.789Z", DateTime(2025, 8, 11, 12, 34, 56, 789, DateTimeKind::Utc)},
      {"2025-08-11T12:34:56.5", DateTime(2025, 8, 11, 12, 34, 56, 500)},
      {"2025-08-11T12:34:56.1234567Z",
       DateTime(2025, 8, 11, 12, 34, 56, 123, DateTimeKind::Utc).AddTicks(4'567)},
      {"2025-08-11T12:34:56+02:00", DateTime(2025, 8, 11, 10, 34, 56, 0, DateTimeKind::Utc)},
      {"2025-08-11T23:30:00.25-03:30", DateTime(2025, 8, 12, 3, 0, 0, 250, DateTimeKind::Utc)},
      {"2025-08-11T12:34:56+00:00", DateTime(2025, 8, 11, 12, 34, 56, 0, DateTimeKind::Utc)},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = DateTime::TryParseIso(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->Ticks(), expected.Ticks()) << text;
    EXPECT_EQ(parsed->Kind(), expected.Kind()) << text;
  }
}

TEST(DateTime, RefusesMalformedIsoText) {
  // Eight fraction digits would be finer than a tick. The last two texts are well formed, but
  // their offsets move the time before year 1 or past 9999, so the range must be checked after the
  // shift as well.
  for (const char* text :
       {"", "2025-08-11", "2025-08-11 12:34:56", "2025-8-11T12:34:56", "2025-13-01T00:00:00",
        "2025-02-29T00:00:00", "2025-08-11T24:00:00", "2025-08-11T12:34:56.",
        "2025-08-11T12:34:56.12345678", "2025-08-11T12:34:56+2:00", "2025-08-11T12:34:56+0200",
        "2025-08-11T12:34:56Zjunk", "0001-01-01T00:00:00+01:00", "9999-12-31T23:59:59-01:00"}) {
    EXPECT_FALSE(DateTime::TryParseIso(text)) << text;
  }
  EXPECT_THROW(DateTime::ParseIso("yesterday"), std::invalid_argument);
}

TEST(DateTime, FormatsIsoWithMillisecondsAndTheUtcMark) {
  EXPECT_EQ(DateTime(2025, 8, 11, 12, 34, 56, 789, DateTimeKind::Utc).ToIsoString(),
            "2025-08-11T12:34:56.789Z");
  EXPECT_EQ(DateTime(33, 1, 2, 3, 4, 5, 6).ToIsoString(), "0033-01-02T03:04:05.006");
  const DateTime now = DateTime::UtcNow();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  // The clock may give ticks below a millisecond. The text has three fraction digits and the OA
  // date drops the rest too, so both sides lose the same part and agree whenever the test runs.
  EXPECT_EQ(DateTime::ParseIso(now.ToIsoString()), DateTime::FromOADate(now.ToOADate()));
}

}  // namespace
}  // namespace engine
