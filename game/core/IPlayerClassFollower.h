#pragma once

namespace game {

class PlayerClass;

// A player component that follows the character's class: the player component hands it each
// new class, on both sides.
class IPlayerClassFollower {
 public:
  virtual ~IPlayerClassFollower() = default;
  virtual void SetPlayerClass(const PlayerClass* playerClass) = 0;
};

}  // namespace game
