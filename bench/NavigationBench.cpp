// Path searches per second: on a cloud spanning the sample map, on a beacon's usual cloud, and on
// open grids of growing size (with and without the search's budget); and the cost of one beacon
// build beside the sample map's walls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/GameComponents.h"
#include "game/world/BeaconModule.h"
#include "game/world/PathSearch.h"
#include "game/world/WorldMap.h"

namespace {

using engine::Vector2;

const std::filesystem::path kSource = EMBERVEIL_SOURCE_DIR;
constexpr Vector2 kRespawnSpot{5, 7.5f};  // the meadow, west of the divider
constexpr Vector2 kCellarCorner{37, 2};   // the far end of the cellar, past the fences
const game::PathSearchLimits kUnlimited{.maxRounds = std::numeric_limits<int32_t>::max(),
                                        .maxSeconds = 1e9};

// The sample map loaded as a server loads it, with one beacon on it.
struct SampleMap {
  SampleMap() {
    game::RegisterGameComponents();
    engine::Engine::Scope scope(engine);
    engine::physics::PhysicsWorld::Of(engine).SetLayers(
        engine::physics::LayerSettings::Load((kSource / "content/settings/layers.json").string()));
    game::LoadWorldMap(engine, kSource / "content/maps/sample.tmj", {.server = true});
    engine.Step();
    auto& object = engine.CreateObject("walker");
    beacon = &object.AddComponent<game::BeaconModule>();
    beacon->obstacleMask = engine::physics::PhysicsWorld::Of(engine).layers().GetMask(
        {"FullCollision", "PathCollision"});
  }

  std::vector<Vector2> Cloud(Vector2 center, float area) {
    engine::Engine::Scope scope(engine);
    beacon->gameObject().transform().SetPosition(center);
    beacon->area = area;
    beacon->BuildNow();
    return beacon->PathPoints;
  }

  engine::Engine engine;
  game::BeaconModule* beacon = nullptr;
};

SampleMap& Sample() {
  static SampleMap map;
  return map;
}

void Report(benchmark::State& state, size_t points, const game::PathSearchResult& result) {
  state.counters["points"] = static_cast<double>(points);
  state.counters["rounds"] = result.rounds;
  state.counters["found"] = result.outcome == game::PathSearchOutcome::Found ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
}

// One cloud over the whole map (40 x 15 units at half a unit), meadow to the cellar's far corner.
void BM_SearchSampleMap(benchmark::State& state) {
  const std::vector<Vector2> cloud = Sample().Cloud({20, 7.5f}, 21.5f);
  game::PathSearchResult result;
  for (auto _ : state) {
    result = game::PathSearch::Find(cloud, kRespawnSpot, kCellarCorner, 0.5f, 0.32f, kUnlimited);
    benchmark::DoNotOptimize(result.path.data());
  }
  Report(state, cloud.size(), result);
}
BENCHMARK(BM_SearchSampleMap)->Unit(benchmark::kMicrosecond);

// A beacon's usual cloud (radius 5) by the rampart, to a point round it.
void BM_SearchDefaultBeacon(benchmark::State& state) {
  const std::vector<Vector2> cloud = Sample().Cloud({12, 8}, 5);
  game::PathSearchResult result;
  for (auto _ : state) {
    result = game::PathSearch::Find(cloud, {12, 8}, {16.5f, 8}, 0.5f, 0.32f);
    benchmark::DoNotOptimize(result.path.data());
  }
  Report(state, cloud.size(), result);
}
BENCHMARK(BM_SearchDefaultBeacon)->Unit(benchmark::kMicrosecond);

// An N x N grid cut by a wall with one gap at the far end: corner to corner the search
// crosses most of the grid.
std::vector<Vector2> Grid(int n) {
  std::vector<Vector2> points;
  points.reserve(static_cast<size_t>(n) * n);
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y) {
      if (x == n / 2 && y < n - 2) continue;
      points.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
  return points;
}

void SearchGrid(benchmark::State& state, const game::PathSearchLimits& limits) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<Vector2> points = Grid(n);
  const Vector2 far{static_cast<float>(n - 1), 0};
  game::PathSearchResult result;
  for (auto _ : state) {
    result = game::PathSearch::Find(points, {0, 0}, far, 1.0f, 0.32f, limits);
    benchmark::DoNotOptimize(result.path.data());
  }
  Report(state, points.size(), result);
}

void BM_SearchGrid(benchmark::State& state) { SearchGrid(state, kUnlimited); }
BENCHMARK(BM_SearchGrid)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// The same with the navigator's budget: the cost stops growing where the budget ends it.
void BM_SearchGridBudgeted(benchmark::State& state) { SearchGrid(state, {}); }
BENCHMARK(BM_SearchGridBudgeted)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// One beacon build of the usual size by the rampart: every point near a wall is tested.
void BM_BeaconBuild(benchmark::State& state) {
  size_t points = 0;
  for (auto _ : state) points = Sample().Cloud({12, 8}, 5).size();
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_BeaconBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
