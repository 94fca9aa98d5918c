/*
 * Checks GameUtilities' static queries against a fresh engine in each test. A test enters the
 * engine's scope and loads the physics layers before it builds anything, because the helpers are
 * given only game objects or a scene name, never the engine itself.
 */
#include <gtest/gtest.h>

#include "engine/assets/MapLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameUtilities.h"
#include "tests/support/TestEngine.h"

using game::GameUtilities;

TEST(WorldQueries, OnlyAWallOnTheFullCollisionLayerBlocksThePath) {
  testing_support::TestEngine t;
  engine::Engine::Scope scope(t.engine);
  auto& world = engine::physics::PhysicsWorld::Of(t.engine);
  // The layers come first because wallAt looks up its layer names through world.layers().
  world.SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
  auto wallAt = [&](float x, const char* layer) {
    engine::GameObject& wall = t.engine.CreateObject("wall");
    wall.SetLayer(world.layers().NameToLayer(layer));
    wall.transform().SetPosition({x, 0});
    wall.AddComponent<engine::physics::BoxCollider2D>().SetSize({1, 4});
  };
  wallAt(5, "FullCollision");
  wallAt(-5, "Monster");
  engine::GameObject& a = t.engine.CreateObject("a");
  engine::GameObject& east = t.engine.CreateObject("east");
  east.transform().SetPosition({10, 0});
  engine::GameObject& west = t.engine.CreateObject("west");
  west.transform().SetPosition({-10, 0});
  engine::GameObject& near = t.engine.CreateObject("near");
  near.transform().SetPosition({3, 0});
  t.Frame();

  // The starting object a is never moved. The way east to x = 10 passes the wall at 5, the way
  // west to -10 passes an equal box at -5 that differs only in its layer, and the way to near ends
  // at 3.
  EXPECT_TRUE(GameUtilities::HasWorldCollisionInPath(a, east));
  EXPECT_FALSE(GameUtilities::HasWorldCollisionInPath(a, west));  // not a wall layer
  EXPECT_FALSE(GameUtilities::HasWorldCollisionInPath(a, near));  // stops short of the wall
  EXPECT_FALSE(GameUtilities::HasWorldCollisionInPath(a, a));
}

TEST(WorldQueries, ASceneIsLoadedFromItsLoadUntilItsUnload) {
  testing_support::TestEngine t;
  engine::Engine::Scope scope(t.engine);
  engine::physics::PhysicsWorld::Of(t.engine).SetLayers(
      engine::physics::LayerSettings::Load("content/settings/layers.json"));
  EXPECT_FALSE(GameUtilities::IsSceneLoaded("sample"));
  engine::assets::LoadMap(t.engine, "content/maps/sample.tmj", {.server = true});
  EXPECT_TRUE(GameUtilities::IsSceneLoaded("sample"));
  // The scene goes by the map's file name without its extension, and the match is case-sensitive.
  EXPECT_FALSE(GameUtilities::IsSceneLoaded("Sample"));
  engine::assets::UnloadMap(t.engine, "sample");
  EXPECT_FALSE(GameUtilities::IsSceneLoaded("sample"));
}
