// Per-frame cost of the physics world at the size of a busy server map: 2,000 bodies, a third of
// them moving, stepped once a frame and queried the way combat and AI code query it; and the
// cost of a map's static walls, which should grow with what moves, not with what stands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::Vector2;
using namespace engine::physics;

constexpr int kBodies = 2000;
constexpr float kArena = 200;  // square side, in world units
constexpr int kQueriesPerFrame = 500;

// Members are initialised in declaration order: the engine takes the clock, and world refers to a
// subsystem added to the engine, so these three cannot be reordered.
struct Scene {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{engine::EngineOptions{.clock = clock}};
  PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine);
  // The fixed seed gives every run the same bodies, so timings can be compared.
  std::mt19937 random{42};

  Scene() {
    std::uniform_real_distribution<float> place(2, kArena - 2), speed(-3, 3), size(0.4f, 1.5f);
    auto& fence = engine.CreateObject("Fence").AddComponent<EdgeCollider2D>();
    fence.SetPoints({{0, 0}, {kArena, 0}, {kArena, kArena}, {0, kArena}, {0, 0}});
    for (int i = 0; i < kBodies; ++i) {
      auto& object = engine.CreateObject("Body");
      object.transform().SetPosition(Vector2{place(random), place(random)});
      // Indexes 0, 3, 6 and so on move, 667 of the 2000. Shape goes by even and odd instead, so
      // circles and boxes both occur among the moving and the standing.
      const bool moving = i % 3 == 0;
      if (i % 2 == 0) {
        object.AddComponent<CircleCollider2D>().SetRadius(size(random) / 2);
      } else {
        object.AddComponent<BoxCollider2D>().SetSize({size(random), size(random)});
      }
      // Picks 5, 15, 25 and so on: 200 triggers, all at odd indexes and therefore boxes. Those
      // divisible by three, such as 15, also move.
      if (i % 10 == 5) object.GetComponent<engine::Collider2D>()->SetIsTrigger(true);
      if (moving) {
        auto& rb = object.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(true);
        rb.SetVelocity({speed(random), speed(random)});
      }
    }
    for (int i = 0; i < 50; ++i) world.FixedStep(0.02f);  // settle the first overlaps
  }
};

void BM_PhysicsFrame(benchmark::State& state) {
  Scene scene;
  std::uniform_real_distribution<float> place(0, kArena);
  std::vector<Vector2> points(kQueriesPerFrame);
  // Drawn once before timing, so random numbers cost the loop nothing; each frame queries the same
  // points while bodies move under them.
  for (auto& p : points) p = {place(scene.random), place(scene.random)};
  size_t found = 0;
  for (auto _ : state) {
    scene.world.FixedStep(0.02f);
    for (int i = 0; i < kQueriesPerFrame; ++i) {
      const Vector2 p = points[i];
      // Each of the four kinds runs 125 times a frame; adding every result to found keeps the
      // compiler from dropping the calls.
      switch (i % 4) {
        case 0:
          found += scene.world.OverlapCircle(p, 3) != nullptr;
          break;
        case 1:
          found += scene.world.OverlapCircleAll(p, 5).size();
          break;
        case 2:
          found += scene.world.OverlapPoint(p) != nullptr;
          break;
        default:
          found += static_cast<bool>(scene.world.Raycast(p, {1, 0.5f}, 10));
          break;
      }
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetLabel("1 step + 500 queries, 2000 bodies");
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// The same scene and step without queries: subtracting it from BM_PhysicsFrame gives roughly what
// the 500 queries cost.
void BM_PhysicsStep(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.world.FixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A map's walls: static colliders under one root, as the map loader makes them, in a grid with
// corridors between them. Moving bodies, when asked for, roam the corridors.
struct WalledMap {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{engine::EngineOptions{.clock = clock}};
  PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine);
  engine::GameObject* root = nullptr;
  std::vector<engine::GameObject*> walls;
  std::mt19937 random{7};

  WalledMap(int wallCount, int movers) {
    root = &engine.CreateObject("Map");
    auto& layer = engine.CreateObject("Walls");
    layer.SetParent(root, false);
    // The smallest square that holds all the walls: the root of 12500 is about 111.8, so side is
    // 112 and the last row is partly empty.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(wallCount))));
    walls.reserve(wallCount);
    for (int i = 0; i < wallCount; ++i) {
      auto& wall = engine.CreateObject("Wall");
      wall.SetParent(&layer, false);
      // Integer division gives the row: with side 112, wall 225 is in column 1, row 2, at (2, 4).
      // Unit boxes two apart leave corridors one unit wide.
      wall.transform().SetLocalPosition({2.0f * (i % side), 2.0f * (i / side), 0});
      wall.AddComponent<BoxCollider2D>().SetSize({1, 1});
      walls.push_back(&wall);
    }
    // Stops at side - 2 so that a mover at 2 * cell + 1 has a wall column on both sides: for side
    // 224, x is at most 445 and the last column stands at 446. The range needs side to be at least
    // 2, hence two walls or more, even with no movers.
    std::uniform_int_distribution<int> cell(0, side - 2);
    std::uniform_real_distribution<float> speed(-3, 3);
    for (int i = 0; i < movers; ++i) {
      auto& mover = engine.CreateObject("Mover");
      mover.transform().SetPosition(Vector2{2.0f * cell(random) + 1, 2.0f * cell(random) + 1});
      mover.AddComponent<CircleCollider2D>().SetRadius(0.3f);
      auto& rb = mover.AddComponent<Rigidbody2D>();
      rb.SetFreezeRotation(true);
      rb.SetVelocity({speed(random), speed(random)});
    }
    for (int i = 0; i < 5; ++i) world.FixedStep(0.02f);
  }
};

void BM_StaticMapStep(benchmark::State& state) {
  WalledMap map(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) map.world.FixedStep(0.02f);
  state.SetComplexityN(state.range(0));
  state.SetLabel(std::to_string(state.range(0)) + " walls, " + std::to_string(state.range(1)) +
                 " moving");
}
BENCHMARK(BM_StaticMapStep)
    ->ArgsProduct({{12500, 25000, 50000}, {0}})
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
// Registered apart, so the run with movers stays out of the complexity fit above.
BENCHMARK(BM_StaticMapStep)->ArgsProduct({{50000}, {300}})->Unit(benchmark::kMicrosecond);

// One wall moved by code each step (a door): its fixture is rebuilt, the others are not visited.
void BM_StaticMapMoveOneWall(benchmark::State& state) {
  WalledMap map(static_cast<int>(state.range(0)), 0);
  engine::GameObject& door = *map.walls[map.walls.size() / 2];
  const engine::Vector3 home = door.transform().localPosition();
  float shift = 0;
  for (auto _ : state) {
    // Alternates between 0.25 and 0 from a fixed home, so the wall really moves every step yet
    // never drifts.
    shift = shift == 0 ? 0.25f : 0;
    door.transform().SetLocalPosition(home + engine::Vector3{shift, 0, 0});
    map.world.FixedStep(0.02f);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StaticMapMoveOneWall)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Unloading a whole map: every wall leaves the world.
void BM_StaticMapDestroy(benchmark::State& state) {
  for (auto _ : state) {
    // Only DestroyImmediate is timed: building the walls before it and tearing down the rest of
    // the engine after it run with the timer paused.
    state.PauseTiming();
    auto map = std::make_unique<WalledMap>(static_cast<int>(state.range(0)), 0);
    state.ResumeTiming();
    map->engine.DestroyImmediate(*map->root);
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
// The count is fixed because building is untimed: the library would otherwise repeat the slow
// setup until enough timed work had added up.
BENCHMARK(BM_StaticMapDestroy)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Complexity()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
