/*
 * Runs navigation in a whole game, with a server and logged-in clients, to show who walks a
 * character and what ends or outranks a walk. Paths are searched and walked on the owning client.
 * Calls into one client's objects are made inside a Scope for its engine, while the frames of the
 * world advance server and clients together. Because a search answers later, the tests wait for a
 * path to appear before they wait for it to end.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IClientPreferences.h"
#include "game/core/PlayerMovementModule.h"
#include "game/world/BeaconModule.h"
#include "game/world/NavigatorModule.h"
#include "game/world/WorldMap.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using testing_support::GameServerWorld;

// Preferences with a switch the test can flip while the game runs; the other answers are fixed and
// play no part here.
struct FollowSwitch final : game::IClientPreferences {
  bool follow = true;
  std::string GameLanguage() const override { return ""; }
  float SoundFXVolume() const override { return 1; }
  bool FollowTargetEnabled() const override { return follow; }
};

TEST(PlayerNavigation, OnlyTheOwningClientWalksItsCharacterAlongAPath) {
  GameServerWorld world;
  auto& client = world.Connect(world.NewCharacter("walker"));
  {
    engine::Engine::Scope scope(client.engine());
    engine::physics::PhysicsWorld::Of(client.engine())
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    // The client needs the map in its own engine, since its beacon builds the cloud of points
    // there.
    game::LoadWorldMap(client.engine(), "content/maps/sample.tmj");
  }
  ASSERT_TRUE(world.WaitFor([&] { return client.net.localPlayer() != nullptr; }));
  auto& onServer = world.ServerPlayer("walker")->gameObject();
  world.Frame();
  EXPECT_EQ(onServer.GetComponent<game::NavigatorModule>(), nullptr);
  EXPECT_EQ(onServer.GetComponent<game::BeaconModule>(), nullptr);

  auto& own = client.net.localPlayer()->gameObject();
  auto* navigator = own.GetComponent<game::NavigatorModule>();
  auto* beacon = own.GetComponent<game::BeaconModule>();
  ASSERT_NE(navigator, nullptr);
  ASSERT_NE(beacon, nullptr);
  // Navigating before the beacon has any points would leave the search without a cloud, so the
  // walk waits for them.
  ASSERT_TRUE(world.WaitFor([&] { return !beacon->PathPoints.empty(); }));

  // From the respawn spot, across the meadow.
  const Vector2 start = own.transform().position();
  const Vector2 goal = start + Vector2(3, -2);
  {
    engine::Engine::Scope scope(client.engine());
    navigator->Navigate(goal, 200, true);  // 4 units a second
  }
  // Without this first wait the next one would succeed at once, before the search had answered.
  ASSERT_TRUE(world.WaitFor([&] { return navigator->HasPath(); }));
  ASSERT_TRUE(world.WaitFor([&] { return !navigator->HasPath(); }));
  EXPECT_LE(Vector2::Distance(own.transform().position(), goal), 0.6f);

  // Back, until the player takes the keys: the input ends the walk.
  auto& movement = *own.GetComponent<game::PlayerMovementModule>();
  // Stays in force to the end of the test, so the direct calls on the movement module below also
  // run against this client's engine.
  engine::Engine::Scope scope(client.engine());
  navigator->Navigate(start, 200, true);
  ASSERT_TRUE(world.WaitFor([&] { return navigator->HasPath(); }));
  // A stop and an input differ: the stop only takes the speed to 0, so ResumeMovements can carry
  // on along the same path, whereas the input below throws the path away.
  movement.StopMovements();  // death: the path is kept, the character stands
  EXPECT_TRUE(navigator->HasPath());
  EXPECT_EQ(navigator->speed, 0);
  movement.ResumeMovements();
  EXPECT_GT(navigator->speed, 0);
  movement.SetMoveInput({1, 0});
  EXPECT_FALSE(navigator->HasPath());
}

TEST(PlayerNavigation, TheCharacterFollowsItsMainTargetUnlessTurnedOffOrSentElsewhere) {
  GameServerWorld world;
  auto& leader = world.LogIn("leader");
  auto& follower = world.LogIn("follower");
  auto& ownLeader = leader.SeenBy<game::PlayerMovementModule>(leader.client);
  auto& own = follower.SeenBy<game::PlayerMovementModule>(follower.client);
  // The follower client's own copy of the leader. A target has to be an object of the follower's
  // engine, not the one the leader's client moves.
  auto& seenLeader = leader.SeenBy<game::PlayerCombatModule>(follower.client).gameObject();
  auto* navigator = own.GetComponent<game::NavigatorModule>();
  ASSERT_NE(navigator, nullptr);
  FollowSwitch preferences;
  // The engine is handed a pointer to a local object, so flipping follow later takes effect
  // without setting it again.
  follower.client.engine().SetSingleton<game::IClientPreferences>(&preferences);
  const auto apart = [&] {
    return Vector2::Distance(own.transform().position(), seenLeader.transform().position());
  };
  // The leader walks off across the meadow for a while.
  const auto walk = [&](Vector2 input, double seconds) {
    {
      engine::Engine::Scope scope(leader.client.engine());
      ownLeader.SetMoveInput(input);
    }
    // 1.5 seconds make 75 frames. The input stays set throughout, and the second Scope is needed
    // to release it because the first has ended by then.
    world.Frames(static_cast<int>(seconds / 0.02));
    engine::Engine::Scope scope(leader.client.engine());
    ownLeader.SetMoveInput({});
  };

  walk({1, -0.6f}, 1.5);
  // Makes sure there is a real gap, so that coming within 1 unit below can only be the result of
  // following.
  ASSERT_GT(apart(), 2.5f);
  own.GetComponent<game::PlayerCombatModule>()->MainTarget = &seenLeader;
  EXPECT_TRUE(world.WaitFor([&] { return apart() < 1.0f; }, 5)) << apart();

  preferences.follow = false;
  // One second for the setting to take hold and the character to settle before the leader walks
  // off again.
  world.Frames(50);
  walk({-0.3f, 1}, 2);
  world.Frames(50);
  EXPECT_GT(apart(), 3.0f) << "following was turned off";

  // A tap elsewhere comes before the target.
  preferences.follow = true;
  const Vector2 tapped = Vector2(own.transform().position()) + Vector2(0, -1.5f);
  {
    engine::Engine::Scope scope(follower.client.engine());
    // The last argument makes this a priority walk, which the still set MainTarget must not
    // replace before it ends.
    navigator->Navigate(tapped, game::GameSettings::PlayerBaseSpeed, true);
  }
  ASSERT_TRUE(world.WaitFor([&] { return navigator->HasPath(); }));
  ASSERT_TRUE(world.WaitFor([&] { return !navigator->HasPath(); }));
  EXPECT_LE(Vector2::Distance(own.transform().position(), tapped), 0.6f);
  // Then the target again.
  EXPECT_TRUE(world.WaitFor([&] { return apart() < 1.0f; }, 5)) << apart();
  // Declared after world, preferences is destroyed first, so the engine must let go of it before
  // the test returns.
  follower.client.engine().SetSingleton<game::IClientPreferences>(nullptr);
}

}  // namespace
