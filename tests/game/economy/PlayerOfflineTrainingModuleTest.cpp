/*
 * Feeds booked minutes and seconds away into one training component and checks that the session
 * length is the smaller of the booking and the rounded minutes.
 */
#include <gtest/gtest.h>

#include "game/economy/PlayerOfflineTrainingModule.h"
#include "tests/game/economy/ServicePlayer.h"
#include "tests/support/ObservedPlayer.h"

using game::PlayerOfflineTrainingModule;

TEST(PlayerOfflineTraining, TrainsTheBookingCutToTheRoundedMinutesAway) {
  struct Case {
    int32_t bookedMinutes;
    int32_t offlineSeconds;
    int32_t trained;
  };
  // 89 s is 1.48 minutes and gives 1, 90 s is 1.5 and gives 2, and 150 s is 2.5 and also gives 2,
  // the even neighbour.
  constexpr Case kCases[] = {
      {120, 10 * 3600, 120},                // back late: the booking
      {600, 2 * 3600, 120},                 // back early: the time away
      {180, 89, 1},          {180, 90, 2},  // minutes round half to even
      {180, 150, 2},         {0, 5000, 0},
  };
  testing_support::ObservedPlayer p{testing_support::ServicePlayerTemplate()};
  auto& training = p.OnServer<PlayerOfflineTrainingModule>();
  for (auto [booked, seconds, trained] : kCases) {
    training.SetLastOfflineTraining(booked, seconds);
    EXPECT_EQ(training.LastTrainingSessionDuration, trained)
        << booked << " min, " << seconds << " s";
    EXPECT_EQ(training.LastOfflineTrainingMinutes, booked);
    EXPECT_EQ(training.NextOfflineTrainingMinutes, 0);  // the next save clears the booking
  }
}
