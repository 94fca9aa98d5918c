#include "engine/core/ServerLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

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
  // How long each frame's work took, told as a line every kFrameReportSeconds: what an
  // operator reads to see whether the server keeps its tick rate.
  std::vector<float> frameMs;
  frameMs.reserve(static_cast<std::size_t>(kFrameReportSeconds / period_) + 1);
  auto reportAt = next + std::chrono::seconds(kFrameReportSeconds);
  while (!stop_.load()) {
    const auto started = clock::now();
    // The frame catches what the game throws; this is the last stop for anything else, so
    // that the players still connected are kept and saved.
    try {
      engine_.Step();
    } catch (...) {
      Log::Error("Server frame {} threw: {}", engine_.time().frameCount, CurrentExceptionText());
    }
    const auto ended = clock::now();
    if (frameMs.size() < frameMs.capacity())
      frameMs.push_back(std::chrono::duration<float, std::milli>(ended - started).count());
    if (ended >= reportAt) {
      ReportFrameTimes(frameMs);
      frameMs.clear();
      reportAt = ended + std::chrono::seconds(kFrameReportSeconds);
    }
    next += period;
    const auto now = clock::now();
    if (next < now)
      next = now;
    else
      std::this_thread::sleep_until(next);
  }
}

void ServerLoop::ReportFrameTimes(std::vector<float>& frameMs) {
  if (frameMs.empty()) return;
  std::sort(frameMs.begin(), frameMs.end());
  const auto at = [&](double share) {
    return frameMs[std::min(frameMs.size() - 1, static_cast<std::size_t>(share * frameMs.size()))];
  };
  Log::Info("Frame time: p50 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms over {} frames", at(0.5),
            at(0.99), frameMs.back(), frameMs.size());
}

}  // namespace engine
