// Per-frame cost of the physics world at the size of a busy server map: 2,000 bodies, a third of
// them moving, stepped once a frame and queried the way combat and AI code query it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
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

struct Scene {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{engine::EngineOptions{.clock = clock}};
  PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine);
  std::mt19937 random{42};

  Scene() {
    std::uniform_real_distribution<float> place(2, kArena - 2), speed(-3, 3), size(0.4f, 1.5f);
    auto& fence = engine.CreateObject("Fence").AddComponent<EdgeCollider2D>();
    fence.SetPoints({{0, 0}, {kArena, 0}, {kArena, kArena}, {0, kArena}, {0, 0}});
    for (int i = 0; i < kBodies; ++i) {
      auto& object = engine.CreateObject("Body");
      object.transform().SetPosition(Vector2{place(random), place(random)});
      const bool moving = i % 3 == 0;
      if (i % 2 == 0) {
        object.AddComponent<CircleCollider2D>().SetRadius(size(random) / 2);
      } else {
        object.AddComponent<BoxCollider2D>().SetSize({size(random), size(random)});
      }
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
  for (auto& p : points) p = {place(scene.random), place(scene.random)};
  size_t found = 0;
  for (auto _ : state) {
    scene.world.FixedStep(0.02f);
    for (int i = 0; i < kQueriesPerFrame; ++i) {
      const Vector2 p = points[i];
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

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.world.FixedStep(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
