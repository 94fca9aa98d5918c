#include "engine/core/ServerLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace engine {

ServerLoop::ServerLoop(Engine& engine, int ticksPerSecond)
    : engine_(engine), period_(1.0 / std::clamp(ticksPerSecond, 1, 1000)) {}

void ServerLoop::Run() {
  using clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period_));
  auto next = clock::now();
  while (!stop_.load()) {
    engine_.Step();
    next += period;
    const auto now = clock::now();
    if (next < now)
      next = now;
    else
      std::this_thread::sleep_until(next);
  }
}

}  // namespace engine
