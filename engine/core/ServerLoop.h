#pragma once
#include <atomic>
#include <vector>

namespace engine {

class Engine;

// Steps an engine at a fixed tick rate and sleeps between frames: the dedicated server's main
// loop. A late frame is not made up for by a burst; the next one starts at once.
class ServerLoop {
 public:
  static constexpr int kFrameReportSeconds = 10;

  ServerLoop(Engine& engine, int ticksPerSecond);

  // Runs until RequestStop (from any thread, or a signal handler).
  void Run();
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }

 private:
  static void ReportFrameTimes(std::vector<float>& frameMs);

  Engine& engine_;
  double period_;
  std::atomic<bool> stop_{false};
};

}  // namespace engine
