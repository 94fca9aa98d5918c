#pragma once

namespace game {

// A creature that can die (a monster, a player): the targeting rules drop a dead one.
class ILivingCreature {
 public:
  virtual ~ILivingCreature() = default;
  virtual bool IsAlive() const = 0;
};

}  // namespace game
