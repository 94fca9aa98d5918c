/*
 * Checks that a mute end date set on the server is marked as changed, reaches both clients, and
 * counts as not muted when it cannot be sent.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/social/PlayerChatModule.h"
#include "tests/game/social/SocialPlayer.h"
#include "tests/support/ObservedPlayer.h"

using engine::DateTime;
using game::PlayerChatModule;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

namespace {

struct PlayerChat : ::testing::Test {
  testing_support::ObservedPlayer p{testing_support::SocialPlayerTemplate()};
  PlayerChatModule& chat = p.OnServer<PlayerChatModule>();
};

}  // namespace

TEST_F(PlayerChat, MuteEndDateReachesEveryObserverAsFieldBitOne) {
  const DateTime end(2031, 1, 2, 3, 4, 5);
  chat.SetMuteEndDate(end);
  // Read before the frames run, while the change is still waiting to be sent.
  EXPECT_EQ(PendingChanges(chat), (ChangeMasks{0, 1}));
  p.world.Frames(5);
  EXPECT_EQ(p.SeenBy<PlayerChatModule>(p.owner).MuteEndDate.Value(), end);
  EXPECT_EQ(p.SeenBy<PlayerChatModule>(p.other).MuteEndDate.Value(), end);
}

TEST_F(PlayerChat, AMuteDateWithNoWireFormLoadsAsNotMuted) {
  engine::ScopedLogCapture log;
  // A real mute comes first, so the next date has something to lift on the client.
  chat.SetMuteEndDate(DateTime(2031, 1, 1));
  p.world.Frames(5);
  chat.SetMuteEndDate(DateTime(42, 6, 1));
  EXPECT_EQ(chat.MuteEndDate.Value(), DateTime{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "0042-06-01"));
  p.world.Frames(5);
  // An end date in the past means not muted, whatever its exact value.
  EXPECT_LT(p.SeenBy<PlayerChatModule>(p.owner).MuteEndDate.Value(), DateTime::UtcNow());
}
