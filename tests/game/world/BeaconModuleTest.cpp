/*
 * Checks the cloud of clear points that a beacon builds around its object, by comparing it with a
 * brute-force scan that tests every grid point against the walls. A scene sets up walls and one
 * walker, frames are run because the build is spread over several of them, and the finished points
 * are then compared. Further tests cover how long a build takes, how far the object must move
 * before a new one, the cap on the grid, and which network side rebuilds at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/net/NetworkClient.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/BeaconModule.h"
#include "tests/support/NetTestWorld.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector2;

constexpr int32_t kWalls = 1;  // the Default layer

struct Wall {
  Vector2 center;
  Vector2 size;
  bool trigger = false;
};

// An engine with walls and one walker carrying a beacon.
struct Scene {
  explicit Scene(const std::vector<Wall>& walls, Vector2 at = {}) {
    engine::physics::PhysicsWorld::Of(t.engine);
    // The walls stand before the beacon is added, so its first build already finds them.
    for (const Wall& wall : walls) {
      auto& object = t.engine.CreateObject("wall");
      object.transform().SetPosition(wall.center);
      auto& box = object.AddComponent<engine::physics::BoxCollider2D>();
      box.SetSize(wall.size);
      box.SetIsTrigger(wall.trigger);
    }
    auto& object = t.engine.CreateObject("walker");
    object.transform().SetPosition(at);
    beacon = &object.AddComponent<game::BeaconModule>();
    beacon->obstacleMask = kWalls;
  }

  // Every grid point of the disc that a circle of the point size leaves clear of walls: what
  // the cloud must hold, found by testing each point.
  std::vector<Vector2> Expected(Vector2 center) {
    auto& world = engine::physics::PhysicsWorld::Of(t.engine);
    std::vector<Vector2> points;
    // Rounding up makes the grid cover the whole disc. With a radius of ten spacings half is 10
    // and the indices run from 0 to 20, which gives the 21 columns counted in the frame test.
    const int half = static_cast<int>(std::ceil(beacon->area / beacon->pointSpacing));
    // Columns run outside and rows inside. The tests compare whole vectors, so this order has to
    // match the order in which the beacon stores its points, not just the set of them.
    for (int i = 0; i <= 2 * half; ++i)
      for (int j = 0; j <= 2 * half; ++j) {
        const Vector2 p{beacon->pointSpacing * static_cast<float>(i) - beacon->area + center.x,
                        beacon->pointSpacing * static_cast<float>(j) - beacon->area + center.y};
        // The grid is a square, so its corners fall outside the disc. A point exactly on the rim
        // is kept.
        if (Vector2::Distance(p, center) > beacon->area) continue;
        bool clear = true;
        // The overlap query returns trigger colliders as well, and those do not block a point.
        for (auto* hit : world.OverlapCircleAll(p, beacon->pointSize, kWalls))
          if (!hit->isTrigger()) clear = false;
        if (clear) points.push_back(p);
      }
    return points;
  }

  testing_support::TestEngine t;
  game::BeaconModule* beacon = nullptr;
};

TEST(Beacon, KeepsExactlyTheClearPointsWhereverTheWallsStand) {
  struct Case {
    const char* name;
    std::vector<Wall> walls;
    bool someLeftOut;
  };
  const std::vector<Case> cases = {
      {"no wall", {}, false},
      {"below and left of the centre", {{{-3, -2}, {1, 1}}}, true},
      {"above and right", {{{2.5f, 3}, {2, 0.5f}}}, true},
      {"a paper wall", {{{-1, 0}, {0.0625f, 4}}}, true},
      {"far off, in the coarse reach only", {{{18, 18}, {1, 1}}}, false},
      {"a trigger area", {{{1, 1}, {2, 2}, true}}, false},
      {"round the walker",
       {{{0, 4}, {10, 0.25f}}, {{0, -4}, {10, 0.25f}}, {{-4, 0}, {0.25f, 10}}},
       true},
  };
  for (const Case& c : cases) {
    Scene scene(c.walls);
    scene.t.Frames(5);  // spread over frames: ten columns at a time
    const std::vector<Vector2> expected = scene.Expected({});
    EXPECT_EQ(scene.beacon->PathPoints, expected) << c.name;
    // Guards the case table itself: a wall meant to cost points must really remove some, and a
    // trigger or distant wall none. Otherwise the comparison above could pass without testing
    // anything.
    EXPECT_EQ(expected.size() < 317u, c.someLeftOut) << c.name;  // 317 points in an open disc
  }
}

TEST(Beacon, ACloudAppearsWholeAfterTheFramesItTakes) {
  Scene scene({{{-2, -2}, {1, 1}}});
  // 21 columns: a frame's wait after columns 0, 10 and 20.
  for (int frame = 1; frame <= 3; ++frame) {
    // The points stay empty during the three waits rather than filling column by column, and the
    // fourth frame delivers them all at once.
    scene.t.Frame();
    EXPECT_TRUE(scene.beacon->PathPoints.empty()) << frame;
  }
  scene.t.Frame();
  EXPECT_EQ(scene.beacon->PathPoints, scene.Expected({}));
  EXPECT_FALSE(scene.beacon->IsBuilding());
}

TEST(Beacon, RebuildsOnlyOnceItsObjectHasMovedFarEnough) {
  Scene scene({{{3, 0}, {0.5f, 6}}});
  scene.t.Frames(5);
  const auto first = scene.beacon->PathPoints;
  auto& walker = scene.beacon->gameObject().transform();

  walker.SetPosition(Vector2(0.2f, 0));  // below the tolerance of 0.32
  // Long enough for two refreshes, so the unchanged centre comes from the short move of 0.2 and
  // not from a check that has yet to run.
  scene.t.Frames(100);
  EXPECT_EQ(scene.beacon->PathPoints, first);
  EXPECT_EQ(scene.beacon->lastMeshCenter, Vector2(0, 0));

  walker.SetPosition(Vector2(1, 0));
  scene.t.Frames(100);  // two refresh times
  EXPECT_EQ(scene.beacon->lastMeshCenter, Vector2(1, 0));
  EXPECT_EQ(scene.beacon->PathPoints, scene.Expected({1, 0}));

  // An interval of 0 turns refreshing off, so even a move of 3 units leaves the centre where it
  // was.
  scene.beacon->meshRefreshInterval = 0;  // never again
  walker.SetPosition(Vector2(-2, 0));
  scene.t.Frames(100);
  EXPECT_EQ(scene.beacon->lastMeshCenter, Vector2(1, 0));
}

TEST(Beacon, AnAreaTooWideForItsSpacingIsCut) {
  Scene scene({});
  scene.beacon->pointSpacing = 0;  // raised to 0.01
  // At a spacing of 0.01 this radius would need 100000 steps to each side. The cap of 401 points a
  // side leaves 200 steps, and 200 * 0.01 gives the radius of 2 tested below.
  scene.beacon->area = 1000;
  scene.beacon->BuildNow();
  EXPECT_FLOAT_EQ(scene.beacon->pointSpacing, 0.01f);
  // At most 401 points a side: a disc of radius 2.
  for (const Vector2& p : scene.beacon->PathPoints) EXPECT_LE(p.Magnitude(), 2.0001f);
  // A full disc of radius 200 steps holds about 3.1416 * 200 * 200, or 125600 points, so this
  // bound shows that the disc is filled and not merely kept small.
  EXPECT_GT(scene.beacon->PathPoints.size(), 120000u);
}

TEST(Beacon, OnlyTheSideThatMovesItsObjectRebuildsIt) {
  enum class Side { Server, Client, Both };
  struct Case {
    Side side;
    bool player;
    bool rebuilds;
  };
  // On a plain server only objects without the player tag are rebuilt, and on a client only the
  // tagged one. An engine that is server and client at once rebuilds neither.
  const Case cases[] = {
      {Side::Server, false, true},  {Side::Server, true, false}, {Side::Client, true, true},
      {Side::Client, false, false}, {Side::Both, true, false},   {Side::Both, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " player " << c.player);
    std::unique_ptr<engine::net::MemoryClientTransport> hostTransport;  // outlives the engine
    testing_support::NetTestWorld world;
    world.Listen();
    if (c.side == Side::Both) {
      hostTransport = std::make_unique<engine::net::MemoryClientTransport>(world.network);
      engine::net::NetworkClient::Of(world.server.engine).Connect(*hostTransport, "memory");
    }
    testing_support::TestEngine& side =
        c.side == Side::Client ? world.AddClient().host : world.server;
    engine::Engine::Scope scope(side.engine);
    auto& object = side.engine.CreateObject("walker");
    if (c.player) object.SetTag("Player");
    auto& beacon = object.AddComponent<game::BeaconModule>();
    world.Frames(5);
    // Without a finished first build, an unchanged centre of (0, 0) would prove nothing in the
    // cases that expect no rebuild.
    ASSERT_FALSE(beacon.PathPoints.empty()) << "the first build runs everywhere";
    object.transform().SetPosition(Vector2(2, 0));
    world.Frames(100);
    EXPECT_EQ(beacon.lastMeshCenter, c.rebuilds ? Vector2(2, 0) : Vector2(0, 0));
  }
}

}  // namespace
