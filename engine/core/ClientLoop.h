#pragma once
#include <atomic>
#include <functional>

namespace engine {

class Engine;

// The client's main loop: each frame reads input, steps the engine (whose fixed physics steps
// catch up on real time, capped by the engine's maximum frame delta so that a long hitch does not
// turn into a burst of steps) and draws. Frames run as fast as they come unless limited.
class ClientLoop {
 public:
  using Hook = std::function<void()>;
  using Sleep = std::function<void(double seconds)>;

  struct Options {
    int frameLimit = 0;   // frames per second at most; 0 for no limit
    float timeScale = 1;  // game time per real second
    long maxFrames = -1;  // stop after this many frames; -1 for no end
  };

  // `sleep` waits for real time to pass; tests pass one that advances their manual clock.
  ClientLoop(Engine& engine, Options options, Sleep sleep = {});

  Hook beforeStep;  // input: may RequestStop (window closed, quit key)
  Hook afterStep;   // drawing and presenting

  // Runs frames until RequestStop or the frame budget is spent; returns the frames run.
  long Run();
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }

 private:
  Engine& engine_;
  Options options_;
  Sleep sleep_;
  std::atomic<bool> stop_{false};
};

}  // namespace engine
