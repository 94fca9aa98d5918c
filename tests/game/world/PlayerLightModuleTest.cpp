/*
 * Checks that a player's light shrinks with the time left and that each client works this out for
 * itself from what the server granted. The server's copy is reset, the joined engines run frames,
 * and the radius is read from the owner's, another player's or a late client's copy. The expected
 * radius is twice the minutes left, held between 3 and 20.
 */
#include "game/world/PlayerLightModule.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Light2D.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerParts.h"
#include "tests/support/ObservedPlayer.h"
#include "tests/support/PendingChanges.h"

namespace {

using game::PlayerLightModule;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

struct PlayerLight : ::testing::Test {
  PlayerLight() {
    // Only the other player's copy gets a real light, as a child object, so that a test can
    // compare the drawn radius with the computed one.
    auto& copy = p.SeenBy<PlayerLightModule>(p.other);
    auto& object = p.other.engine().CreateObject("Light");
    object.SetParent(&copy.gameObject(), false);
    copy.light = &object.AddComponent<engine::render::Light2D>();
  }
  // Seconds of quarter-second frames on every engine.
  void Run(double seconds) { p.world.Frames(static_cast<int>(seconds * 4), 0.25); }
  float Radius(testing_support::JoinedWorld::Client& client) {
    return p.SeenBy<PlayerLightModule>(client).currentRadius;
  }

  // The comma runs the registration before the template is made, and p has to be declared before
  // light, which is taken from it.
  testing_support::ObservedPlayer p{(game::RegisterGameComponents(), game::MakePlayerTemplate())};
  PlayerLightModule& light = p.OnServer<PlayerLightModule>();
};

TEST_F(PlayerLight, TenMinutesGiveRadiusTwentyShrinkingToThreeWithoutResending) {
  p.world.Frames(2);
  EXPECT_FLOAT_EQ(Radius(p.other), 3);  // nothing granted yet
  light.ResetTimer(10);
  EXPECT_FLOAT_EQ(light.timeRemaining, 600);
  p.world.Frames(3);
  EXPECT_NEAR(Radius(p.owner), 20, 0.01f);
  EXPECT_NEAR(Radius(p.other), 20, 0.01f);
  // Three runs of 20 seconds take 600 down to 540, which is nine minutes and so a radius of 18.
  for (int minute = 0; minute < 3; ++minute) {
    Run(20);
    EXPECT_EQ(PendingChanges(light), (ChangeMasks{})) << "the countdown is never sent";
  }
  EXPECT_NEAR(light.TimeRemaining(), 540, 0.2f);
  EXPECT_NEAR(Radius(p.other), 18, 0.02f);
  EXPECT_NEAR(p.SeenBy<PlayerLightModule>(p.other).light->OuterRadius, 18, 0.02f);

  // One who arrives later starts from what is left, not from the ten minutes.
  auto& late = p.world.AddClient();
  p.world.Join(late, {2, 0});
  EXPECT_NEAR(Radius(late), 18, 0.05f);

  // 540 - 451 leaves 89 seconds, for which twice the minutes is about 2.97, so the lower bound of
  // 3 takes over.
  Run(451);  // fewer than 90 s left
  EXPECT_FLOAT_EQ(Radius(p.other), 3);
  Run(100);
  EXPECT_EQ(light.TimeRemaining(), 0);
  EXPECT_FLOAT_EQ(Radius(late), 3);
}

TEST_F(PlayerLight, AResetToTheSameLengthStillReachesEveryClient) {
  light.ResetTimer(2);
  p.world.Frames(3);
  Run(60);
  EXPECT_NEAR(Radius(p.other), 3, 0.01f);
  // Both resets grant 120 seconds, so a client that only compared lengths would miss this one. The
  // rise from 3 back to 4 proves that it arrived.
  light.ResetTimer(2);
  p.world.Frames(3);
  EXPECT_NEAR(Radius(p.other), 4, 0.01f);
}

TEST_F(PlayerLight, OnlyTheServerResetsIt) {
  auto& copy = p.SeenBy<PlayerLightModule>(p.owner);
  engine::ScopedLogCapture log;
  // Called on a client's copy, the reset logs the method's name and leaves the time at zero.
  copy.ResetTimer(10);
  EXPECT_TRUE(log.Contains("PlayerLightModule::ResetTimer"));
  EXPECT_EQ(copy.timeRemaining, 0);
}

}  // namespace
