#pragma once

namespace game {

// The character's current speed in speed points (a fixed step moves it Speed x step time units):
// what movement and its check on the server read, whichever component works it out.
class IPlayerSpeed {
 public:
  virtual ~IPlayerSpeed() = default;
  virtual float Speed() const = 0;
};

}  // namespace game
