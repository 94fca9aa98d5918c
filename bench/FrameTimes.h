#pragma once
// The frames a benchmark timed, as its counters: the median and the 99th percentile in
// milliseconds, and, given the players the frame served, the median's cost per player.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench_frames {

inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& seconds,
                             double players = 0) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  state.counters["p50_ms"] = median * 1e3;
  state.counters["p99_ms"] = seconds[seconds.size() * 99 / 100] * 1e3;
  if (players > 0) state.counters["per_player_us"] = median * 1e6 / players;
}

}  // namespace bench_frames
