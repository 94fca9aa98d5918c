#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ClientLoop.h"
#include "tests/support/TestEngine.h"

namespace {

struct FixedCounter : engine::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

struct LoopCase {
  const char* name;
  std::vector<double> work;  // real seconds each frame's input takes; one frame each
  int frameLimit;
  float timeScale;
  int stopBeforeFrame;  // beforeStep asks to stop on this frame (1-based); 0 never
  long frames;
  int fixedSteps;
  double slept;  // real seconds the loop waited for the frame limit
};

}  // namespace

TEST(ClientLoop, FixedStepsAndFramesForGivenFrameTimes) {
  const std::vector<LoopCase> cases = {
      {"unlimited", std::vector<double>(11, 0.01), 0, 1, 0, 11, 5, 0},
      // 0.005 first, then 0.02 a frame once the limit paces them.
      {"limited to 50 per second", std::vector<double>(10, 0.005), 50, 1, 0, 10, 9, 0.15},
      {"half speed", std::vector<double>(10, 0.021), 0, 0.5f, 0, 10, 5, 0},
      {"paused", std::vector<double>(10, 0.05), 0, 0, 0, 10, 0, 0},
      // The 2 s hitch counts as the engine's maximum frame delta: 0.01 + 1/3 + 0.01 of game time.
      {"long hitch is capped", {0.01, 2.0, 0.01}, 0, 1, 0, 3, 17, 0},
      // Limited: the late frame is not made up by shortened waits afterwards.
      {"hitch under a limit", {0.005, 0.5, 0.005, 0.005}, 50, 1, 0, 4, 18, 0.045},
      {"stop asked by input", std::vector<double>(10, 0.02), 0, 1, 4, 3, 3, 0},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t;
    auto& counter = t.engine.CreateObject().AddComponent<FixedCounter>();
    double slept = 0;
    engine::ClientLoop loop(t.engine,
                            {.frameLimit = c.frameLimit,
                             .timeScale = c.timeScale,
                             .maxFrames = static_cast<long>(c.work.size())},
                            [&](double seconds) {
                              slept += seconds;
                              t.clock->Advance(seconds);
                            });
    size_t frame = 0;
    int drawn = 0;
    loop.beforeStep = [&] {
      if (static_cast<int>(frame) + 1 == c.stopBeforeFrame) {
        loop.RequestStop();
        return;
      }
      t.clock->Advance(c.work[frame++]);
    };
    loop.afterStep = [&] { ++drawn; };
    EXPECT_EQ(loop.Run(), c.frames);
    EXPECT_EQ(drawn, c.frames);
    EXPECT_EQ(t.engine.time().frameCount, c.frames);
    EXPECT_EQ(counter.steps, c.fixedSteps);
    EXPECT_NEAR(slept, c.slept, 1e-6);
  }
}

TEST(ClientLoop, AFaultyFrameDoesNotEndTheLoop) {
  testing_support::TestEngine t;
  engine::ClientLoop loop(t.engine, {.maxFrames = 3});
  loop.afterStep = [&] { t.clock->Advance(0.02); };
  struct Throws : engine::Component {
    void Update() override { throw 7; }
  };
  t.engine.CreateObject().AddComponent<Throws>();
  EXPECT_EQ(loop.Run(), 3);
}
