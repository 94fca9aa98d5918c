#pragma once

namespace game {

// What a monster asks of its navigator: whether it follows a route of its own, and to stop it.
// Monsters steer straight at their target or destination while no route is running.
class IMonsterNavigator {
 public:
  virtual ~IMonsterNavigator() = default;
  virtual bool HasRoute() const = 0;
  virtual void Stop() = 0;
  // Closer than this to a point counts as there.
  virtual float StopDistance() const = 0;
};

}  // namespace game
