#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"

namespace game {

// The map scene a player character is in. Every observer receives it; the owning client loads
// the new map when it changes.
class PlayerMapModule final : public engine::net::NetworkBehaviour {
 public:
  // Change bit 1.
  engine::net::SyncVar<std::string> CurrentSceneName{this, &PlayerMapModule::OnCurrentSceneName};

  // Client: the light the character carries, an object of its own that holds only the light.
  engine::Ref<engine::GameObject> playerSpotLight;

  // Server: teleports and the login, whenever the character lands on another map.
  void SetCurrentScene(const std::string& sceneName);
  // Switches the character's light object and its light together.
  void SetPlayerSpotLight(bool active);

 private:
  // Loading the new map and unloading the old one behind a fade comes with the map changes.
  void OnCurrentSceneName(const std::string& oldValue, const std::string& newValue);
};

}  // namespace game
