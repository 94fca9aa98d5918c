#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tools/bots/FightStats.h"

namespace bots {

// What the whole swarm measured, shared by its threads. Fixed size whatever the run's length:
// round trips go into a histogram of 0.1 ms buckets, not a list.
class SwarmStats {
 public:
  // A bot let into the world at the swarm's clock (seconds since its first bot started).
  void Admitted(double at);
  // A bot began a session: signing in, then logging in.
  void Started() { ++sessions_; }
  void LoggedOut() { ++logouts_; }
  void Refused(const std::string& kind);
  void RoundTrip(double seconds);
  // A bot's bytes over the seconds it was in the world.
  void Traffic(uint64_t in, uint64_t out, double seconds) {
    bytesIn_ += in;
    bytesOut_ += out;
    inWorldMicros_ += static_cast<uint64_t>(seconds * 1e6);
  }
  // Client frames a bot ran while in the world: against its seconds there, the rate the swarm
  // kept up (a swarm short of CPU runs fewer, and its bots send fewer moves).
  void Frames(uint64_t frames) { frames_ += frames; }
  // Live counts, for a window of the run: bytes as they pass, and the bots in the world now.
  void Received(std::size_t bytes) { liveIn_ += bytes; }
  void Sent(std::size_t bytes) { liveOut_ += bytes; }
  void EnteredWorld() { ++inWorldNow_; }
  void LeftWorld() { --inWorldNow_; }
  uint64_t liveIn() const { return liveIn_; }
  uint64_t liveOut() const { return liveOut_; }
  int64_t inWorldNow() const { return inWorldNow_; }
  void Moved() { ++moved_; }
  void SaveFound(bool found) { ++(found ? savesFound_ : savesMissing_); }

  uint64_t sessions() const { return sessions_; }
  uint64_t logins() const { return logins_; }
  double LoginsPerSecond() const;
  uint64_t logouts() const { return logouts_; }
  uint64_t bytesIn() const { return bytesIn_; }
  uint64_t bytesOut() const { return bytesOut_; }
  double inWorldSeconds() const { return static_cast<double>(inWorldMicros_) / 1e6; }
  uint64_t frames() const { return frames_; }
  uint64_t moved() const { return moved_; }
  uint64_t savesFound() const { return savesFound_; }
  uint64_t savesMissing() const { return savesMissing_; }
  // The round trip (ms) below which the share of samples lies; 0 with no samples.
  double RoundTripMs(double share) const;
  uint64_t roundTrips() const;
  std::map<std::string, uint64_t> refusals() const;

  FightStats fight;

 private:
  static constexpr std::size_t kBuckets = 20000;  // 0.1 ms each, up to 2 s; the last holds more
  std::atomic<uint64_t> sessions_{0};
  std::atomic<uint64_t> logins_{0};
  std::atomic<uint64_t> logouts_{0};
  std::atomic<uint64_t> bytesIn_{0};
  std::atomic<uint64_t> bytesOut_{0};
  std::atomic<uint64_t> inWorldMicros_{0};
  std::atomic<uint64_t> frames_{0};
  std::atomic<uint64_t> liveIn_{0};
  std::atomic<uint64_t> liveOut_{0};
  std::atomic<int64_t> inWorldNow_{0};
  std::atomic<uint64_t> moved_{0};
  std::atomic<uint64_t> savesFound_{0};
  std::atomic<uint64_t> savesMissing_{0};
  mutable std::mutex mutex_;
  double lastAdmission_ = 0;
  std::array<uint32_t, kBuckets> roundTrips_{};
  std::map<std::string, uint64_t> refusals_;  // kinds are a short fixed set
};

}  // namespace bots
