/*
 * Loads the sample map the way a server does and checks the objects, colliders and layers that
 * come out of it. The layer settings go into the physics world first, because the checks turn
 * layer names into numbers through that table. Objects are looked up by name and inspected one by
 * one, then a frame is run and the physics world is queried by point, so both the built scene and
 * its collision shapes are covered.
 */
#include <gtest/gtest.h>

#include "engine/assets/MapLoader.h"
#include "engine/assets/TileLayer.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/assets/AssetsTestPaths.h"
#include "tests/support/TestEngine.h"

namespace engine::assets {
namespace {

TEST(SampleMap, LoadsWithItsRespawnSpotConfinersAndWallsOfSeveralThicknesses) {
  testing_support::TestEngine test;
  auto& world = physics::PhysicsWorld::Of(test.engine);
  world.SetLayers(physics::LayerSettings::Load(
      (testing::SourceDir() / "content/settings/layers.json").string()));
  const auto& layers = world.layers();

  LoadMap(test.engine, testing::SourceDir() / "content/maps/sample.tmj", {.server = true});

  GameObject* spot = test.engine.Find("default_respawn_spot");
  // ASSERT leaves the test at once, so the lines after it never dereference a null pointer.
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->scene(), "sample");
  EXPECT_EQ(Vector2(spot->transform().position()), Vector2(5, 7.5f));

  // One trigger box per area, side by side, each covering its 20x15 room.
  struct Area {
    const char* name;
    Vector2 centre;
  };
  // A room of 20 by 15 around (10, 7.5) spans x from 0 to 20, and the one around (30, 7.5) spans
  // 20 to 40, so the two areas meet at x = 20.
  for (auto [name, centre] : {Area{"Meadow", {10, 7.5f}}, Area{"Cellar", {30, 7.5f}}}) {
    GameObject* area = test.engine.Find(name);
    ASSERT_NE(area, nullptr) << name;
    EXPECT_EQ(area->layer(), layers.NameToLayer("MapConfiner")) << name;
    EXPECT_EQ(Vector2(area->transform().position()), centre) << name;
    auto* box = area->GetComponent<physics::BoxCollider2D>();
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->size(), Vector2(20, 15)) << name;
    EXPECT_TRUE(box->isTrigger()) << name;
  }

  const int fullCollision = layers.NameToLayer("FullCollision");
  GameObject* rock = test.engine.Find("meadow_rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->layer(), fullCollision);
  ASSERT_NE(rock->GetComponent<physics::PolygonCollider2D>(), nullptr);
  EXPECT_EQ(rock->GetComponent<physics::PolygonCollider2D>()->points().size(), 6u);

  // Walls of several thicknesses, for the movement checks' line casts.
  struct Wall {
    const char* name;
    Vector2 size;
  };
  for (auto [name, size] : {Wall{"paper_wall", {0.0625f, 5}}, Wall{"thin_fence", {0.25f, 6}},
                            Wall{"thick_rampart", {3, 3}}, Wall{"divider_north", {1, 6}}}) {
    GameObject* wall = test.engine.Find(name);
    ASSERT_NE(wall, nullptr) << name;
    EXPECT_EQ(wall->layer(), fullCollision) << name;
    ASSERT_NE(wall->GetComponent<physics::BoxCollider2D>(), nullptr) << name;
    EXPECT_EQ(wall->GetComponent<physics::BoxCollider2D>()->size(), size) << name;
  }

  // The walls are solid to the physics world: the doorway between the rooms is open.
  test.Frame();
  // The mask holds one bit per layer number, so the point queries see the FullCollision layer
  // alone; the area boxes, on MapConfiner, cannot answer for a wall.
  const int32_t walls = 1 << fullCollision;
  EXPECT_NE(world.OverlapPoint({20, 3}, walls), nullptr);             // the divider
  EXPECT_EQ(world.OverlapPoint({20, 7.5f}, walls), nullptr);          // its doorway
  EXPECT_NE(world.OverlapPoint({0.5f, 7}, walls), nullptr);           // the west wall
  EXPECT_EQ(test.engine.FindObjectOfType<TileLayer>(true), nullptr);  // stripped on the server
}

}  // namespace
}  // namespace engine::assets
