#include "tools/bots/Swarm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tools/bots/BotBehaviour.h"

namespace bots {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGraceSeconds = 60;  // past the duration, for the way out and the save checks

}  // namespace

Swarm::Swarm(SwarmOptions options, BotSettings settings)
    : options_(std::move(options)), settings_(std::move(settings)) {
  options_.threads = std::clamp(options_.threads, 1, std::max(1, options_.bots));
}

std::string Swarm::NameOf(int index) const {
  // Names take letters only: the index in base 26, four letters.
  std::string letters(4, 'a');
  for (int i = 3; i >= 0; --i, index /= 26) letters[i] = static_cast<char>('a' + index % 26);
  return options_.namePrefix + " " + letters;
}

int Swarm::Run() {
  const BehaviourMix mix(options_.mix, options_.walkSpeed, options_.walkRadius);  // throws early
  const auto start = Clock::now();
  std::atomic<int> left{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < options_.threads; ++t)
    threads.emplace_back([this, t, &left] { left += RunShare(t); });
  for (auto& thread : threads) thread.join();
  elapsed_ = std::chrono::duration<double>(Clock::now() - start).count();
  return left;
}

int Swarm::RunShare(int thread) {
  const BehaviourMix mix(options_.mix, options_.walkSpeed, options_.walkRadius);
  struct Slot {
    int index;
    double startAt;
    std::unique_ptr<Bot> bot;
    bool finished = false;
  };
  std::vector<Slot> slots;
  for (int i = thread; i < options_.bots; i += options_.threads)
    slots.push_back(
        {i, options_.bots > 1 ? options_.rampSeconds * i / (options_.bots - 1) : 0, nullptr});
  const auto start = Clock::now();
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(1, options_.ticksPerSecond)));
  auto next = start;
  double last = 0;
  std::size_t finished = 0;
  while (finished < slots.size()) {
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    const double dt = now - last;
    last = now;
    if (now > options_.durationSeconds + kGraceSeconds) break;
    for (Slot& slot : slots) {
      if (slot.finished || now < slot.startAt) continue;
      if (!slot.bot) {
        // Each bot's own random sequence, from the seed and its index alone.
        std::mt19937 picker(options_.seed * 1000003u + static_cast<uint32_t>(slot.index));
        slot.bot = std::make_unique<Bot>(settings_, NameOf(slot.index), mix.Pick(picker),
                                         static_cast<uint32_t>(picker()), stats_);
      }
      if (now >= options_.durationSeconds) slot.bot->Leave();
      try {
        slot.bot->Tick(now, dt);
      } catch (const std::exception& e) {
        // One bot's fault ends that bot, not the swarm.
        engine::Log::Error("Bot {} failed: {}", slot.index, e.what());
        stats_.Refused("bot fault");
        slot.bot.reset();
        slot.finished = true;
        ++finished;
        continue;
      }
      if (slot.bot->done()) {
        slot.bot.reset();  // its engine and connection go now: memory follows the bots in play
        slot.finished = true;
        ++finished;
      }
    }
    next += period;
    const auto after = Clock::now();
    if (next < after)
      next = after;
    else
      std::this_thread::sleep_until(next);
  }
  return static_cast<int>(slots.size() - finished);
}

}  // namespace bots
