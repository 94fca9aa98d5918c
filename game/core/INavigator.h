#pragma once

#include "engine/core/Math.h"

namespace game {

// What movement code asks of a character's path follower (tap to move, follow the target, the
// stops of death and map changes), without knowing how the path is found.
class INavigator {
 public:
  virtual ~INavigator() = default;
  // Walks to the point at the speed; a priority path is not replaced by following a target.
  virtual void Navigate(engine::Vector2 target, float speed, bool priority) = 0;
  // Ends the walk: no path, no target, no velocity.
  virtual void Stop() = 0;
  // Stands still and keeps the path.
  virtual void Pause() = 0;
  // Walks on at the speed when a path is kept.
  virtual void Resume(float speed) = 0;
  virtual bool HasPath() const = 0;
  virtual bool HasPriorityPath() const = 0;
  virtual float StopDistance() const = 0;
};

// What a path follower asks of a player character's movement: whether it may move now.
class IMovementGate {
 public:
  virtual ~IMovementGate() = default;
  virtual bool CanMove() const = 0;
};

}  // namespace game
