#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class PlayerStatsModule;

// One piece of feedback that a change of a player's statistics asks of a client.
struct StatsFeedback {
  enum class Kind {
    BloodPool,      // a small pool at the player: health fell
    HapticPulse,    // a medium pulse on a phone: the local player's health fell
    FloatingText,   // `key` translated with `args`, in `colour`, at the player
    LevelUpEffect,  // the level-up effect on the player
    Died,           // the death pose and the big blood pool (the revive popup watches by itself)
    Revived,        // standing again: animations, movement and overhead display back
  };
  Kind kind = Kind::FloatingText;
  std::string key;
  std::vector<std::string> args;
  engine::Color colour{1, 1, 1, 1};
};

// Shows the statistics' feedback on a client. The presentation registers one as the engine's
// singleton and applies the player's preferences (blood effects, vibration); without one nothing
// is shown.
class IStatsFeedback {
 public:
  virtual ~IStatsFeedback() = default;
  virtual void Show(PlayerStatsModule& player, const StatsFeedback& feedback) = 0;
};

}  // namespace game
