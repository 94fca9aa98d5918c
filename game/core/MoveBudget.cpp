/*
 * Limits movement with a refillable store of distance: each call adds what the newly claimed time
 * allows, then spends the move or refuses it.
 */
#include "game/core/MoveBudget.h"

#include <algorithm>

namespace game {

bool MoveBudget::Spend(float distance, float unitsPerSecond, double sentAt, double now,
                       double rtt) {
  const double allowance = kTimeSlack + std::clamp(rtt, 0.0, kMaxRoundTripShare);
  const double speed = std::max(0.0f, unitsPerSecond) * kSpeedTolerance;
  // At 5 units per second and a 0.1 s round trip, 5.5 * 0.2 + 0.25 gives a store of 1.35.
  const float store = static_cast<float>(speed * allowance) + kDistanceSlack;
  if (!anchored_) {
    anchored_ = true;
    lead_ = sentAt - now;
    lastClaim_ = sentAt;
    budget_ = store;
  }
  const double claim = std::min(sentAt, now + lead_ + allowance);
  const double elapsed = std::max(0.0, claim - lastClaim_);
  lastClaim_ = std::max(lastClaim_, claim);
  budget_ = std::min(store, budget_ + static_cast<float>(speed * elapsed));
  // The negated test also refuses a NaN distance.
  if (!(distance <= budget_)) return false;
  budget_ -= distance;
  return true;
}

}  // namespace game
