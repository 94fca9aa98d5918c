#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the local player's "Action" key does to its secondary target: a ground item hands over
// its loot, a non-player character opens its dialog. Client side; the target's component
// implements it and asks its server as it must.
class IActionTarget {
 public:
  virtual ~IActionTarget() = default;
  virtual void OnAction(engine::GameObject& player) = 0;
};

}  // namespace game
