#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace {

struct Mover : engine::Component {
  float speed = 1;
  void Update() override {
    engine::Vector3 p = transform().localPosition();
    p.x += speed * engine().time().deltaTime;
    transform().SetLocalPosition(p);
  }
};

struct Idle : engine::Component {};
struct Sought : engine::Component {};

engine::Routine LongWait() { co_await engine::WaitForSeconds(1e9); }

struct BenchEngine {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{{.name = "bench", .clock = clock, .seed = 1}};
  void Frame() {
    clock->Advance(0.02);
    engine.Step();
  }
};

// One engine frame with many updating components; the idle ones must cost nothing per frame.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  BenchEngine b;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& o = b.engine.CreateObject("mover");
    o.AddComponent<Mover>();
    o.AddComponent<Idle>();
  }
  b.Frame();
  for (auto _ : state) b.Frame();
  state.SetLabel("per frame");
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a live server's components mostly do each frame: look at the time and go back.
struct Waiting : engine::Component {
  double next = 1e9;
  void Update() override {
    if (engine().time().time >= next) next += 1;
  }
};
struct LateWaiting : engine::Component {
  double next = 1e9;
  void LateUpdate() override {
    if (engine().time().time >= next) next += 1;
  }
};
struct FixedWaiting : engine::Component {
  double next = 1e9;
  void FixedUpdate() override {
    if (engine().time().time >= next) next += 1;
  }
};

// The per-frame walk of a crowded server: N players of 20 components (5 with an Update, one with
// a LateUpdate, one with a FixedUpdate, the rest none) among 10 world objects per player of 3
// components (one with an Update). The callbacks do next to nothing, so the frame is the walk;
// "per component" divides it by every component there is.
void BM_CrowdUpdateWalk(benchmark::State& state) {
  BenchEngine b;
  const int players = static_cast<int>(state.range(0));
  int components = 0;
  for (int i = 0; i < players; ++i) {
    auto& o = b.engine.CreateObject("player");
    for (int k = 0; k < 5; ++k) o.AddComponent<Waiting>();
    o.AddComponent<LateWaiting>();
    o.AddComponent<FixedWaiting>();
    for (int k = 0; k < 13; ++k) o.AddComponent<Idle>();
    components += 20;
    for (int w = 0; w < 10; ++w) {
      auto& thing = b.engine.CreateObject("thing");
      thing.AddComponent<Waiting>();
      thing.AddComponent<Idle>();
      thing.AddComponent<Idle>();
      components += 3;
    }
  }
  b.Frame();
  for (auto _ : state) b.Frame();
  state.SetComplexityN(players);
  state.counters["players"] = players;
  state.counters["components"] = components;
  state.counters["per component"] = benchmark::Counter(
      components, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdUpdateWalk)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

enum class Destroyed { Plain, RoutineHosts, Siblings };

// The frame that destroys N objects at once (monsters of a map being unloaded), each hosting a
// routine and a delayed call, or all children of one parent, or nothing more (the baseline: what
// freeing N objects costs anyway). Its cost must grow with N, not with N squared; "per object"
// shows how flat it stays.
void DestroyInOneFrame(benchmark::State& state, Destroyed what) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<BenchEngine>();
    engine::GameObject* parent =
        what == Destroyed::Siblings ? &b->engine.CreateObject("spawner") : nullptr;
    std::vector<engine::GameObject*> hosts;
    hosts.reserve(count);
    for (int i = 0; i < count; ++i) {
      auto& o = b->engine.CreateObject("monster");
      if (parent) o.SetParent(parent);
      auto& host = o.AddComponent<Idle>();
      if (what == Destroyed::RoutineHosts) {
        host.StartRoutine(LongWait());
        host.Invoke([] {}, 1e9f);
      }
      hosts.push_back(&o);
    }
    b->Frame();
    for (auto* o : hosts) b->engine.Destroy(*o);
    state.ResumeTiming();
    b->Frame();
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
  state.counters["per object"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_DestroyRoutineHostsInOneFrame(benchmark::State& state) {
  DestroyInOneFrame(state, Destroyed::RoutineHosts);
}
void BM_DestroySiblingsInOneFrame(benchmark::State& state) {
  DestroyInOneFrame(state, Destroyed::Siblings);
}
void BM_DestroyPlainObjectsInOneFrame(benchmark::State& state) {
  DestroyInOneFrame(state, Destroyed::Plain);
}
BENCHMARK(BM_DestroyRoutineHostsInOneFrame)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroySiblingsInOneFrame)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyPlainObjectsInOneFrame)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A frame in which N routines and N delayed calls wait for a later time: none is due, so the
// frame must not look at each of them.
void BM_FrameWithWaitingRoutinesAndInvokes(benchmark::State& state) {
  BenchEngine b;
  const int count = static_cast<int>(state.range(0));
  auto& host = b.engine.CreateObject("host").AddComponent<Idle>();
  for (int i = 0; i < count; ++i) {
    host.StartRoutine(LongWait());
    host.Invoke([] {}, 1e9f);
  }
  b.Frame();
  for (auto _ : state) b.Frame();
  state.SetComplexityN(count);
  state.counters["waiting"] = count;
}
BENCHMARK(BM_FrameWithWaitingRoutinesAndInvokes)
    ->Arg(1000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

// Looking up the few components of one class among N of others.
void BM_FindObjectsOfTypeAmongMany(benchmark::State& state) {
  BenchEngine b;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) b.engine.CreateObject("other").AddComponent<Idle>();
  for (int i = 0; i < 10; ++i) b.engine.CreateObject("sought").AddComponent<Sought>();
  for (auto _ : state) benchmark::DoNotOptimize(b.engine.FindObjectsOfType<Sought>());
  state.SetComplexityN(count);
  state.counters["components"] = count;
}
BENCHMARK(BM_FindObjectsOfTypeAmongMany)
    ->Arg(1000)
    ->Arg(16000)
    ->Arg(64000)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
