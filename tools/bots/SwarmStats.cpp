/*
 * Gathers the counts of all the swarm's threads and works out rates and percentiles from them.
 * Plain counters are atomics; the histogram, the refusals and the last admission share one mutex,
 * which the const readers take too.
 */
#include "tools/bots/SwarmStats.h"

#include <algorithm>

namespace bots {

void SwarmStats::Admitted(double at) {
  ++logins_;
  std::lock_guard lock(mutex_);
  lastAdmission_ = std::max(lastAdmission_, at);
}

double SwarmStats::LoginsPerSecond() const {
  std::lock_guard lock(mutex_);
  return lastAdmission_ > 0 ? static_cast<double>(logins_) / lastAdmission_ : 0;
}

void SwarmStats::Refused(const std::string& kind) {
  std::lock_guard lock(mutex_);
  // A backend's message is free text: past a few dozen kinds the rest share one line.
  if (refusals_.size() >= 32 && !refusals_.contains(kind))
    ++refusals_["other"];
  else
    ++refusals_[kind];
}

void SwarmStats::RoundTrip(double seconds) {
  // 0.0123 s falls in bucket 123; negative times go to bucket 0, and 2 s or more to 19999.
  const auto bucket =
      std::min(kBuckets - 1, static_cast<std::size_t>(std::max(0.0, seconds) * 10000.0));
  std::lock_guard lock(mutex_);
  ++roundTrips_[bucket];
}

uint64_t SwarmStats::roundTrips() const {
  std::lock_guard lock(mutex_);
  uint64_t total = 0;
  for (uint32_t n : roundTrips_) total += n;
  return total;
}

double SwarmStats::RoundTripMs(double share) const {
  // Before the lock: roundTrips() takes the same mutex, which is not recursive.
  const uint64_t total = roundTrips();
  if (total == 0) return 0;
  // A rank from 1: share 0.5 of 101 samples wants the 51st. Bucket 123 then reads as its middle,
  // 12.35 ms.
  const auto wanted = static_cast<uint64_t>(share * static_cast<double>(total - 1)) + 1;
  std::lock_guard lock(mutex_);
  uint64_t seen = 0;
  for (std::size_t i = 0; i < kBuckets; ++i) {
    seen += roundTrips_[i];
    if (seen >= wanted) return (static_cast<double>(i) + 0.5) / 10.0;
  }
  return kBuckets / 10.0;
}

std::map<std::string, uint64_t> SwarmStats::refusals() const {
  std::lock_guard lock(mutex_);
  return refusals_;
}

}  // namespace bots
