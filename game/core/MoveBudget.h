#pragma once

namespace game {

// How far a character may have gone by the time a move claims, from its speed: distance accrues
// at the speed for the time between the claims and is spent by the moves, with a small store for
// uneven arrival. A claim may run ahead of the server's clock (as it stood at the first claim)
// by the time slack and a capped share of the round trip only, so neither a fast clock nor slow
// pongs buy distance.
class MoveBudget {
 public:
  static constexpr float kDistanceSlack = 0.25f;     // units, for rounding and collisions
  static constexpr double kTimeSlack = 0.1;          // seconds of uneven sending
  static constexpr double kMaxRoundTripShare = 0.4;  // seconds of round trip at most
  static constexpr float kSpeedTolerance = 1.1f;     // honest clients step a little unevenly

  // Forgets the clock and fills the store: after a teleport.
  void Reset() { anchored_ = false; }

  // Whether a move of that length claimed at the client's `sentAt` and received at the server's
  // `now` fits; it is spent when it does. `unitsPerSecond` is the character's speed now.
  bool Spend(float distance, float unitsPerSecond, double sentAt, double now, double rtt);

  // What the next move could spend at most, as of the last claim.
  float available() const { return budget_; }

 private:
  bool anchored_ = false;
  double lead_ = 0;       // the client's clock minus the server's at the first claim
  double lastClaim_ = 0;  // the latest claim counted
  float budget_ = 0;
};

}  // namespace game
