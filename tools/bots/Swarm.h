#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/bots/Bot.h"
#include "tools/bots/SwarmStats.h"

namespace bots {

struct SwarmOptions {
  int bots = 10;
  double rampSeconds = 5;       // bots start evenly spread over this
  double durationSeconds = 30;  // from the first start until every bot is told to leave
  int threads = 2;              // each steps its share of the bots, one frame after another
  // KCP: the I/O threads the bots' connections share (each bot's on one of them); 0: a thread
  // for each connection, as a lone client has it.
  int ioThreads = 4;
  int ticksPerSecond = 30;  // client frames per second, per bot
  uint32_t seed = 1;
  std::string mix = "walk";
  std::string namePrefix = "Bot";
  float walkRadius = 4;  // how far from where it came in a walker strays
  // 0: each bot plays from its start to the end of the duration. Otherwise it leaves after a
  // session of about this long (half to one and a half times) and comes back a moment later,
  // signing in to the same account, for as long as the duration leaves room.
  double sessionSeconds = 0;
  // Above 0: once every bot's first session is in the world or refused, the swarm holds them
  // there this long, reports the bytes of that window alone (the crowd in play, without the
  // joins and leaves around it), and then they all leave; the duration is only the latest end.
  double holdSeconds = 0;
  // The window opens this long after the last bot came in, so that it holds the crowd in play
  // rather than the last arrivals' first seconds (a login's protection ticks to every observer).
  double settleSeconds = 0;
};

// What passed in the window, per bot in the world then.
struct WindowTraffic {
  double from = 0, to = 0;  // seconds from the swarm's start
  double botsInWorld = 0;              // the mean of the counts at both ends
  double inPerBot = 0, outPerBot = 0;  // bytes per second
};

// N bots on a few threads: each thread owns every k-th bot and steps all of its bots once per
// client frame, so the count of threads, not of bots, sets the threads used.
class Swarm {
 public:
  Swarm(SwarmOptions options, BotSettings settings);
  // Runs until every bot is done (or well past the duration); returns the bots not done.
  int Run();
  const SwarmStats& stats() const { return stats_; }
  double elapsed() const { return elapsed_; }
  // Once Run returned: the window's traffic, when the run reached the window's end.
  const std::optional<WindowTraffic>& window() const { return window_; }

 private:
  int RunShare(int thread, std::chrono::steady_clock::time_point start);
  void MeasureWindow(std::chrono::steady_clock::time_point start, const std::atomic<bool>& done);
  // A bot's first session got into the world or ended on its way there.
  void Arrived(double now);
  std::string NameOf(int index) const;

  SwarmOptions options_;
  BotSettings settings_;
  std::vector<std::shared_ptr<engine::net::KcpClientIoGroup>> kcpIo_;
  SwarmStats stats_;
  double elapsed_ = 0;
  std::optional<WindowTraffic> window_;
  std::atomic<int> arrived_{0};
  std::atomic<double> allInAt_{-1};  // seconds from the start; -1 until every bot arrived
  std::atomic<double> leaveAt_{0};   // when every bot still in the world is told to leave
};

}  // namespace bots
