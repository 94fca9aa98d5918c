/*
 * A token bucket: time refills it up to the burst, and each granted call spends one token.
 */
#include "engine/net/RateBudget.h"

#include <algorithm>

namespace engine::net {

bool RateBudget::Take(double now, float perSecond, float burst) {
  if (tokens_ < 0)
    tokens_ = burst;
  else if (now > last_)
    tokens_ = std::min(double{burst}, tokens_ + (now - last_) * perSecond);
  // Never moves back, so no time refills twice.
  last_ = std::max(last_, now);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

}  // namespace engine::net
