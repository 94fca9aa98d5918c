#include <gtest/gtest.h>

#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/PlayerMovementModule.h"
#include "game/world/BeaconModule.h"
#include "game/world/NavigatorModule.h"
#include "game/world/WorldMap.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using testing_support::GameServerWorld;

TEST(PlayerNavigation, OnlyTheOwningClientWalksItsCharacterAlongAPath) {
  GameServerWorld world;
  auto& client = world.Connect(world.NewCharacter("walker"));
  {
    engine::Engine::Scope scope(client.engine());
    engine::physics::PhysicsWorld::Of(client.engine())
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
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
  ASSERT_TRUE(world.WaitFor([&] { return !beacon->PathPoints.empty(); }));

  // From the respawn spot, across the meadow.
  const Vector2 start = own.transform().position();
  const Vector2 goal = start + Vector2(3, -2);
  {
    engine::Engine::Scope scope(client.engine());
    navigator->Navigate(goal, 200, true);  // 4 units a second
  }
  ASSERT_TRUE(world.WaitFor([&] { return navigator->HasPath(); }));
  ASSERT_TRUE(world.WaitFor([&] { return !navigator->HasPath(); }));
  EXPECT_LE(Vector2::Distance(own.transform().position(), goal), 0.6f);

  // Back, until the player takes the keys: the input ends the walk.
  auto& movement = *own.GetComponent<game::PlayerMovementModule>();
  engine::Engine::Scope scope(client.engine());
  navigator->Navigate(start, 200, true);
  ASSERT_TRUE(world.WaitFor([&] { return navigator->HasPath(); }));
  movement.StopMovements();  // death: the path is kept, the character stands
  EXPECT_TRUE(navigator->HasPath());
  EXPECT_EQ(navigator->speed, 0);
  movement.ResumeMovements();
  EXPECT_GT(navigator->speed, 0);
  movement.SetMoveInput({1, 0});
  EXPECT_FALSE(navigator->HasPath());
}

}  // namespace
