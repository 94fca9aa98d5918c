#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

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

// One engine frame with many updating components; the idle ones must cost nothing per frame.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine({.name = "bench", .clock = clock, .seed = 1});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& o = engine.CreateObject("mover");
    o.AddComponent<Mover>();
    o.AddComponent<Idle>();
  }
  clock->Advance(0.02);
  engine.Step();
  for (auto _ : state) {
    clock->Advance(0.02);
    engine.Step();
  }
  state.SetLabel("per frame");
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
