#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

// The engine's clocks for the current frame.
struct TimeState {
  float deltaTime = 0;           // game seconds since the last frame (scaled, capped)
  double time = 0;               // game seconds since start
  float unscaledDeltaTime = 0;   // real seconds since the last frame
  double unscaledTime = 0;       // real seconds since start
  float fixedDeltaTime = 0.02f;  // seconds per physics step
  double fixedTime = 0;          // game time of the last fixed step
  float maximumDeltaTime = 0.3333333f;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

// The first time after `now` on the beat that `at` set and `interval` keeps (at + k * interval):
// periodic work that ran late keeps its place in the interval, so that work spread over frames
// is not pulled together by one late frame.
inline double NextBeat(double at, double interval, double now) {
  return at + (std::floor((now - at) / interval) + 1) * interval;
}

// The current engine's time, for code that has no engine at hand.
class Time {
 public:
  static float deltaTime();
  static double time();
  static float unscaledDeltaTime();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static int64_t frameCount();
};

}  // namespace engine
