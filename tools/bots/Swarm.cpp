#include "tools/bots/Swarm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/net/transports/kcp/KcpClientIoGroup.h"
#include "tools/bots/BotBehaviour.h"

namespace bots {
namespace {

using Clock = std::chrono::steady_clock;
// Past the time to leave, for the way out; the save checks have their own time on top.
constexpr double kGraceSeconds = 30;
constexpr double kHoldMarginSeconds = 2;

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
  const BehaviourMix mix(options_.mix, options_.walkRadius);  // throws early
  kcpIo_.clear();
  if (settings_.transport == "kcp")
    for (int i = 0; i < options_.ioThreads; ++i)
      kcpIo_.push_back(std::make_shared<engine::net::KcpClientIoGroup>());
  const auto start = Clock::now();
  std::atomic<int> left{0};
  std::atomic<bool> done{false};
  window_.reset();
  arrived_ = 0;
  allInAt_ = -1;
  leaveAt_ = options_.durationSeconds;
  std::vector<std::thread> threads;
  for (int t = 0; t < options_.threads; ++t)
    threads.emplace_back([this, t, start, &left] { left += RunShare(t, start); });
  std::thread window;
  if (options_.holdSeconds > 0)
    window = std::thread([this, start, &done] { MeasureWindow(start, done); });
  for (auto& thread : threads) thread.join();
  done = true;
  if (window.joinable()) window.join();
  elapsed_ = std::chrono::duration<double>(Clock::now() - start).count();
  kcpIo_.clear();  // the threads end with the last connection that held them
  return left;
}

void Swarm::Arrived(double now) {
  if (arrived_.fetch_add(1) + 1 < options_.bots) return;
  allInAt_ = now;
  // The crowd stays for the window, and a moment more: whoever samples the server over the
  // window (figures.sh) ends its sampling before the first bot stops.
  if (options_.holdSeconds > 0)
    leaveAt_ = std::min(leaveAt_.load(), now + options_.settleSeconds + options_.holdSeconds +
                                             kHoldMarginSeconds);
}

void Swarm::MeasureWindow(Clock::time_point start, const std::atomic<bool>& done) {
  // Short sleeps, so that a run ending before the window does not wait for it.
  const auto wait = [&](const auto& until) {
    while (!done && !until()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !done;
  };
  const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  if (!wait([&] { return allInAt_ >= 0; })) return;
  if (!wait([&] { return seconds() >= allInAt_ + options_.settleSeconds; })) return;
  const uint64_t in = stats_.liveIn(), out = stats_.liveOut();
  const int64_t bots = stats_.inWorldNow();
  const double from = seconds();
  // Read by figures.sh to start its own window on the server: now, not when the swarm ends.
  fmt::print("All in: {} of {} bots in the world at {:.1f} s ({:.1f} logins per second)\n", bots,
             options_.bots, allInAt_.load(), stats_.LoginsPerSecond());
  std::fflush(stdout);
  if (!wait([&] { return seconds() >= from + options_.holdSeconds; })) return;
  WindowTraffic w;
  w.from = from;
  w.to = seconds();
  w.botsInWorld = static_cast<double>(bots + stats_.inWorldNow()) / 2;
  const double botSeconds = std::max(1e-9, w.botsInWorld * (w.to - w.from));
  w.inPerBot = static_cast<double>(stats_.liveIn() - in) / botSeconds;
  w.outPerBot = static_cast<double>(stats_.liveOut() - out) / botSeconds;
  window_ = w;
}

int Swarm::RunShare(int thread, Clock::time_point start) {
  const BehaviourMix mix(options_.mix, options_.walkRadius);
  struct Slot {
    int index;
    double startAt;
    double leaveAt = 0;
    int sessions = 0;
    std::unique_ptr<Bot> bot;
    bool finished = false;
    bool arrived = false;  // its first session got in or ended on the way
  };
  std::vector<Slot> slots;
  for (int i = thread; i < options_.bots; i += options_.threads)
    slots.push_back(
        {i, options_.bots > 1 ? options_.rampSeconds * i / (options_.bots - 1) : 0, 0, 0, nullptr});
  std::mt19937 sessions(options_.seed * 7919u + static_cast<uint32_t>(thread));
  const auto sessionLength = [&] {
    return options_.sessionSeconds * std::uniform_real_distribution<double>(0.5, 1.5)(sessions);
  };
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / std::max(1, options_.ticksPerSecond)));
  auto next = start;
  double last = 0;
  std::size_t finished = 0;
  const auto arrive = [&](Slot& slot, double now) {
    if (slot.arrived) return;
    slot.arrived = true;
    Arrived(now);
  };
  const auto finish = [&](Slot& slot, double now) {
    arrive(slot, now);
    slot.bot.reset();  // its engine and connection go now: memory follows the bots in play
    // Back for another session if one fits before everyone leaves.
    const double again = now + std::uniform_real_distribution<double>(1, 3)(sessions);
    if (options_.sessionSeconds > 0 &&
        again + options_.sessionSeconds / 2 < leaveAt_) {
      slot.startAt = again;
      return;
    }
    slot.finished = true;
    ++finished;
  };
  while (finished < slots.size()) {
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    const double dt = now - last;
    last = now;
    const double leaveAt = leaveAt_;
    if (now > leaveAt + kGraceSeconds + settings_.saveCheckTimeout) break;
    for (Slot& slot : slots) {
      if (slot.finished || now < slot.startAt) continue;
      if (!slot.bot) {
        // Each bot's own random sequence, from the seed, its index and its session alone.
        std::mt19937 picker(options_.seed * 1000003u + static_cast<uint32_t>(slot.index) +
                            static_cast<uint32_t>(slot.sessions) * 7777777u);
        slot.bot = std::make_unique<Bot>(settings_, NameOf(slot.index), mix.Pick(picker),
                                         static_cast<uint32_t>(picker()), stats_);
        if (slot.sessions > 0) slot.bot->SignInOnly();
        if (!kcpIo_.empty()) slot.bot->ShareKcpIo(kcpIo_[slot.index % kcpIo_.size()]);
        ++slot.sessions;
        stats_.Started();
        slot.leaveAt = options_.durationSeconds;
        if (options_.sessionSeconds > 0)
          slot.leaveAt = std::min(slot.leaveAt, now + sessionLength());
      }
      if (now >= std::min(slot.leaveAt, leaveAt)) slot.bot->Leave();
      try {
        slot.bot->Tick(now, dt);
      } catch (const std::exception& e) {
        // One bot's fault ends that bot, not the swarm.
        engine::Log::Error("Bot {} failed: {}", slot.index, e.what());
        stats_.Refused("bot fault");
        finish(slot, now);
        continue;
      }
      if (slot.bot->done())
        finish(slot, now);
      else if (slot.bot->state() != Bot::State::SigningIn &&
               slot.bot->state() != Bot::State::Connecting)
        arrive(slot, now);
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
