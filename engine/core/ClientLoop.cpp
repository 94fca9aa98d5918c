#include "engine/core/ClientLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ClientLoop::ClientLoop(Engine& engine, Options options, Sleep sleep)
    : engine_(engine), options_(options), sleep_(std::move(sleep)) {
  if (!sleep_)
    sleep_ = [](double seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
}

long ClientLoop::Run() {
  engine_.time().timeScale = options_.timeScale < 0 ? 0 : options_.timeScale;
  const double period = options_.frameLimit > 0 ? 1.0 / options_.frameLimit : 0;
  double next = engine_.RealTime();
  long frames = 0;
  while (!stop_.load() && (options_.maxFrames < 0 || frames < options_.maxFrames)) {
    if (beforeStep) beforeStep();
    if (stop_.load()) break;
    // The frame catches what the game throws; a fault outside it must not close the window
    // on a player in the middle of play.
    try {
      engine_.Step();
    } catch (...) {
      Log::Error("Client frame {} threw: {}", engine_.time().frameCount, CurrentExceptionText());
    }
    if (afterStep) afterStep();
    ++frames;
    if (period <= 0) continue;
    next += period;
    const double now = engine_.RealTime();
    if (next < now)
      next = now;  // a late frame starts the next one at once; no burst to catch up
    else
      sleep_(next - now);
  }
  return frames;
}

}  // namespace engine
