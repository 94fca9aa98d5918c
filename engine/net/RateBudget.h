#pragma once

namespace engine::net {

// A budget of messages refilled over time: a burst at once, then a sustained rate.
class RateBudget {
 public:
  // Spends one message; false when the budget is spent.
  bool Take(double now, float perSecond, float burst);

 private:
  double tokens_ = -1;  // a new budget starts full
  double last_ = 0;
};

}  // namespace engine::net
