#pragma once
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace testing_support {

// An engine on a manual clock: each Frame advances real time by a fixed amount and steps once.
struct TestEngine {
  explicit TestEngine(const char* name = "test", uint64_t seed = 1)
      : clock(std::make_shared<engine::ManualClock>()),
        engine(engine::EngineOptions{.name = name, .clock = clock, .seed = seed}) {}

  void Frame(double seconds = 0.02) {
    clock->Advance(seconds);
    engine.Step();
  }
  void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }

  std::shared_ptr<engine::ManualClock> clock;
  engine::Engine engine;
};

}  // namespace testing_support
