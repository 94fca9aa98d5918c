#pragma once

namespace engine {
class GameObject;
}

namespace game {

// A map object a player runs by tapping it (teleport, respawn totem, chest). It is found on the
// physics layer "MapAction" and checks the player's distance itself.
class IMapAction {
 public:
  virtual ~IMapAction() = default;
  virtual void ExecuteOnServer(engine::GameObject& player) = 0;
};

}  // namespace game
