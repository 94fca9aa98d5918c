/*
 * Drives a navigator over a beacon's cloud of points and checks where the walker ends up. Walls,
 * where a test has them, are added before the walker, whose warm-up frames build the cloud.
 * Navigate then starts a search, AwaitSearch runs frames until it has answered, and ordinary
 * frames of 0.02 seconds walk the path found. Navigate's last argument marks a priority walk, and
 * only the following test passes false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/BeaconModule.h"
#include "game/world/NavigatorModule.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector2;

// A layer mask, not a layer number: bit 0 stands for layer 0, where the walls stay because AddWall
// sets no layer. A physics walker on layer 1 has bit 1, value 2, which this mask leaves out.
constexpr int32_t kWalls = 1;

// Stands in for the player's movement: whether the character may move.
class Gate final : public engine::Component, public game::IMovementGate {
 public:
  bool canMove = true;
  bool CanMove() const override { return canMove; }
};

class Navigator : public ::testing::Test {
 protected:
  Navigator() { engine::physics::PhysicsWorld::Of(t.engine); }

  void AddWall(Vector2 center, Vector2 size) {
    auto& object = t.engine.CreateObject("wall");
    object.transform().SetPosition(center);
    object.AddComponent<engine::physics::BoxCollider2D>().SetSize(size);
  }

  bool InWall(Vector2 p) {
    return engine::physics::PhysicsWorld::Of(t.engine).OverlapPoint(p, kWalls) != nullptr;
  }

  game::NavigatorModule& AddWalker(Vector2 at, bool physics = false, bool player = false) {
    auto& object = t.engine.CreateObject("walker");
    object.transform().SetPosition(at);
    if (player) {
      object.SetTag("Player");
      gate = &object.AddComponent<Gate>();
    }
    if (physics) {
      object.SetLayer(1);  // off the wall layer: its own body is no obstacle
      object.AddComponent<engine::physics::Rigidbody2D>().SetFreezeRotation(true);
      object.AddComponent<engine::physics::CircleCollider2D>().SetRadius(0.25f);
    }
    auto& beacon = object.AddComponent<game::BeaconModule>();
    beacon.obstacleMask = kWalls;
    beacon.meshRefreshInterval = 0.25f;
    beacon.distanceTolerance = 0.1f;
    auto& navigator = object.AddComponent<game::NavigatorModule>();
    navigator.manualControl = true;
    navigator.movementType = physics ? game::MovementType::Physics : game::MovementType::Transform;
    t.Frames(5);  // the first cloud
    return navigator;
  }

  // Frames of no game time until the search in flight has answered.
  void AwaitSearch(const game::NavigatorModule& navigator) {
    // A search in flight shows as a findPathTimeout above zero. The sleeps give it real time to
    // finish, while the zero-length frames let the navigator take the answer without walking any
    // distance. 5000 rounds of at least 200 microseconds allow a second or more before giving up.
    for (int i = 0; i < 5000 && navigator.findPathTimeout > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      t.Frame(0);
    }
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_EQ(navigator.findPathTimeout, 0) << "the search never answered";
  }

  static Vector2 At(const game::NavigatorModule& navigator) {
    return navigator.gameObject().transform().position();
  }

  testing_support::TestEngine t;
  // Set by AddWalker when player is true and null otherwise. The engine's object owns the gate, so
  // this pointer is good only while that walker lives.
  Gate* gate = nullptr;
};

TEST_F(Navigator, WalksRoundAWallToTheClickedPointAndStops) {
  AddWall({2, 0}, {0.5f, 4});
  for (bool physics : {false, true}) {
    auto& navigator = AddWalker({0, 0}, physics);
    // A physics walker's speed is fifty times its units per second: 100 x 0.02 = 2. The transform
    // walker takes units per second directly.
    const float speed = physics ? 100.0f : 2.0f;  // 2 units a second either way
    navigator.Navigate({4, 0}, speed, true);
    AwaitSearch(navigator);
    ASSERT_TRUE(navigator.HasPriorityPath()) << physics;
    // 500 frames are ten seconds, or 20 units at this speed, far more than the way round needs. A
    // walker that gets stuck therefore fails the check below instead of looping for ever.
    for (int frame = 0; frame < 500 && navigator.HasPath(); ++frame) {
      t.Frame();
      EXPECT_FALSE(InWall(At(navigator))) << physics << " frame " << frame;
    }
    EXPECT_FALSE(navigator.HasPath()) << physics;
    EXPECT_LE(Vector2::Distance(At(navigator), {4, 0}), 0.6f) << physics;
    EXPECT_EQ(navigator.target, Vector2()) << "a finished walk keeps no target";
    // Standing: a physics walker is not left drifting.
    const Vector2 stood = At(navigator);
    t.Frames(20);
    EXPECT_LE(Vector2::Distance(At(navigator), stood), 0.05f) << physics;
    // The first walker goes before the second is made, so each has the wall to itself. The
    // navigator reference must not be used after this.
    t.engine.Destroy(navigator.gameObject());
    t.Frame();
  }
}

TEST_F(Navigator, ShortOrPointlessWalksChangeNothing) {
  auto& navigator = AddWalker({0, 0});
  // (0.2, 0.2) is about 0.28 from the walker and (0.24, 0.24) below about 0.34; the stop distance
  // lies between the two, so only the second starts a search.
  navigator.Navigate({0.2f, 0.2f}, 2, true);  // within the stop distance: no search at all
  EXPECT_EQ(navigator.findPathTimeout, 0);
  EXPECT_FALSE(navigator.HasPath());
  EXPECT_EQ(navigator.speed, 0);

  // Cloud points are half a unit apart, so 0.24 on each axis is still closer to 0 than to 0.5 and
  // the search ends at the walker's own point.
  navigator.Navigate({0.24f, 0.24f}, 2, true);  // its nearest point is where the walker stands
  EXPECT_GT(navigator.findPathTimeout, 0);
  AwaitSearch(navigator);
  EXPECT_FALSE(navigator.HasPath());
  t.Frames(10);
  EXPECT_EQ(At(navigator), Vector2(0, 0));
}

TEST_F(Navigator, ATargetOffTheCloudIsWalkedToItsNearestPoint) {
  auto& navigator = AddWalker({0, 0});
  navigator.Navigate({20, 0}, 4, true);
  AwaitSearch(navigator);
  ASSERT_TRUE(navigator.HasPath());
  EXPECT_EQ(navigator.foundPath.back(), Vector2(5, 0));   // the cloud's edge
  EXPECT_NE(navigator.foundPath.front(), Vector2(0, 0));  // never the point it stands on
  t.Frames(200);
  EXPECT_FALSE(navigator.HasPath());
  EXPECT_NEAR(At(navigator).x, 5, 0.2f);
}

TEST_F(Navigator, AStopDuringASearchDropsItsAnswerAndALaterTargetIsSearched) {
  auto& navigator = AddWalker({0, 0});
  navigator.Navigate({3, 3}, 2, true);
  navigator.Stop();  // movement input, or a map change
  AwaitSearch(navigator);
  EXPECT_FALSE(navigator.HasPath());
  t.Frames(10);
  EXPECT_EQ(At(navigator), Vector2(0, 0));

  navigator.Navigate({3, 3}, 2, true);
  navigator.Stop();
  navigator.Navigate({-3, 0}, 2, true);  // while the first search still runs
  // The first wait may end with the answer that Stop made worthless, and the second then covers
  // the search for (-3, 0). A wait with nothing in flight returns at once.
  AwaitSearch(navigator);
  AwaitSearch(navigator);
  ASSERT_TRUE(navigator.HasPath());
  EXPECT_EQ(navigator.foundPath.back(), Vector2(-3, 0));
}

TEST_F(Navigator, APlayerWhoCannotMovePausesOnThePathAndGoesOnWhenResumed) {
  auto& navigator = AddWalker({0, 0}, false, true);
  navigator.Navigate({4, 0}, 2, true);
  AwaitSearch(navigator);
  t.Frames(10);
  gate->canMove = false;
  // The gate is noticed during a frame, so one has to pass before the resting position is read.
  t.Frame();
  const Vector2 held = At(navigator);
  t.Frames(25);
  EXPECT_EQ(At(navigator), held);
  EXPECT_TRUE(navigator.HasPath());
  EXPECT_EQ(navigator.speed, 0);

  gate->canMove = true;
  // The pause left the speed at 0, so Resume has to supply one. At 3 units a second, the 100
  // frames cover 6 units, more than the path has left.
  navigator.Resume(3);
  t.Frames(100);
  EXPECT_FALSE(navigator.HasPath());
  EXPECT_LE(Vector2::Distance(At(navigator), {4, 0}), 0.35f);
}

TEST_F(Navigator, FollowsAMovingTargetRoundAWall) {
  AddWall({-1, 1.5f}, {4, 0.5f});  // between the follower and where the target walks
  auto& follower = AddWalker({1, 0});
  auto& target = t.engine.CreateObject("target");
  target.transform().SetPosition(Vector2(-2, 3));
  // Starts above the half-second limit so that the very first frame searches; after that a new
  // search comes about every 25 frames.
  float sinceNavigate = 1;
  float nearest = 100;
  for (int frame = 0; frame < 400; ++frame) {  // eight seconds
    const Vector2 at = target.transform().position();
    target.transform().SetPosition(at + Vector2(0.01f, 0));  // half a unit a second
    sinceNavigate += 0.02f;
    if (sinceNavigate >= 0.5f && !follower.HasPriorityPath()) {
      follower.Navigate(target.transform().position(), 3, false);
      AwaitSearch(follower);  // a search answers within a frame in play
      sinceNavigate = 0;
    }
    t.Frame();
    EXPECT_FALSE(InWall(At(follower))) << frame;
    // The first five seconds are left out, as the follower is still on its way round the wall
    // then.
    if (frame > 250)
      nearest = std::min(nearest, Vector2::Distance(At(follower), target.transform().position()));
  }
  EXPECT_LE(nearest, 0.8f);
  EXPECT_LE(Vector2::Distance(At(follower), target.transform().position()), 1.0f);
  EXPECT_GT(At(follower).y, 2) << "it went round the wall";
}

}  // namespace
