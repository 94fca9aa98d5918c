#include "engine/core/ServerLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ServerLoop::ServerLoop(Engine& engine, int ticksPerSecond)
    : engine_(engine), period_(1.0 / std::clamp(ticksPerSecond, 1, 1000)) {}

void ServerLoop::Run() {
  using clock = std::chrono::steady_clock;
  const auto period =
      std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period_));
  auto next = clock::now();
  while (!stop_.load()) {
    // The frame catches what the game throws; this is the last stop for anything else, so
    // that the players still connected are kept and saved.
    try {
      engine_.Step();
    } catch (...) {
      Log::Error("Server frame {} threw: {}", engine_.time().frameCount, CurrentExceptionText());
    }
    next += period;
    const auto now = clock::now();
    if (next < now)
      next = now;
    else
      std::this_thread::sleep_until(next);
  }
}

}  // namespace engine
