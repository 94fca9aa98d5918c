/*
 * Checks the premium end date in four ways: how it reaches clients, what replaces an unusable
 * date, how the remaining days are counted, and how it is written as text. The first two need a
 * served player; the last two use a component standing alone, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/economy/PlayerPremiumModule.h"
#include "tests/game/economy/ServicePlayer.h"
#include "tests/support/ObservedPlayer.h"

using engine::DateTime;
using game::PlayerPremiumModule;
using testing_support::ChangeMasks;
using testing_support::ObservedPlayer;
using testing_support::PendingChanges;

namespace {

struct PlayerPremium : ::testing::Test {
  ObservedPlayer p{testing_support::ServicePlayerTemplate()};
  PlayerPremiumModule& premium = p.OnServer<PlayerPremiumModule>();
};

}  // namespace

TEST_F(PlayerPremium, EndDateReachesEveryObserverAsFieldBitOne) {
  const DateTime end(2030, 5, 17, 8, 30, 0);
  premium.SetPremiumEndDate(end);
  EXPECT_EQ(PendingChanges(premium), (ChangeMasks{0, 1}));
  p.world.Frames(5);
  EXPECT_EQ(p.SeenBy<PlayerPremiumModule>(p.owner).PremiumEndDate.Value(), end);
  EXPECT_EQ(p.SeenBy<PlayerPremiumModule>(p.other).PremiumEndDate.Value(), end);
}

TEST_F(PlayerPremium, ANeverPremiumOrUnwritableDateLoadsAsEndedYesterday) {
  engine::ScopedLogCapture log;
  // The default date stands for never premium, and year 50 for a date that cannot be written; the
  // latter must also leave a warning naming it.
  for (DateTime loaded : {DateTime{}, DateTime(50, 1, 1)}) {
    const DateTime before = DateTime::UtcNow();
    premium.SetPremiumEndDate(loaded);
    const DateTime after = DateTime::UtcNow();
    // The component reads the clock itself, somewhere between the two reads here, so its result
    // can only be pinned to a range.
    EXPECT_GE(premium.PremiumEndDate.Value(), before.AddDays(-1)) << loaded.ToIsoString();
    EXPECT_LE(premium.PremiumEndDate.Value(), after.AddDays(-1)) << loaded.ToIsoString();
    EXPECT_EQ(premium.PremiumDays(), 0);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "0050-01-01"));
  p.world.Frames(5);  // and the date still goes on the wire
  const engine::TimeSpan offBy = p.SeenBy<PlayerPremiumModule>(p.owner).PremiumEndDate.Value() -
                                 premium.PremiumEndDate.Value();
  // Allows a loss of less than a millisecond on the wire.
  EXPECT_LT(std::abs(offBy.TotalMilliseconds()), 1.0);
}

TEST(PlayerPremiumDays, CountsAStartedDayAsAWholeDayAndThePastAsNone) {
  struct Case {
    double hoursLeft;
    int32_t days;
  };
  // Days round up: 23.9 hours count as 1 and 24.1 as 2. A past date gives 0, never a negative
  // count.
  constexpr Case kCases[] = {{2, 1},     {23.9, 1},     {24.1, 2}, {10 * 24 - 0.1, 10},
                             {-0.01, 0}, {-24 * 400, 0}};
  PlayerPremiumModule premium;
  for (auto [hoursLeft, days] : kCases) {
    premium.PremiumEndDate = DateTime::UtcNow().AddHours(hoursLeft);
    EXPECT_EQ(premium.PremiumDays(), days) << hoursLeft << " hours left";
  }
}

TEST(PlayerPremiumSave, WritesTheEndDateAsDateAndTimeText) {
  PlayerPremiumModule premium;
  // The 999 ms are cut off, not rounded up to second 10.
  premium.PremiumEndDate = DateTime(2025, 8, 1, 7, 5, 9, 999);
  EXPECT_EQ(premium.PremiumEndDateText(), "2025-08-01 07:05:09");
}
