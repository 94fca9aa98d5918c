#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

// The map scene a player character is in. Every observer receives it; the owning client loads
// the new map when it changes. Also the client's way to run a map object it tapped.
class PlayerMapModule final : public engine::net::NetworkBehaviour {
 public:
  // A tap further than this from the character runs nothing (units): every map action needs
  // the character close, and the server looks nothing up for a point it cannot reach.
  static constexpr float kMaxActionDistance = 6.0f;
  static constexpr const char* kSpotLightName = "PlayerSpotLight";

  // Change bit 1.
  engine::net::SyncVar<std::string> CurrentSceneName{this, &PlayerMapModule::OnCurrentSceneName};

  // The light around the character; the child object of kSpotLightName unless set.
  engine::Ref<engine::GameObject> playerSpotLight;

  // Server: teleports and the login, whenever the character lands on another map.
  void SetCurrentScene(const std::string& sceneName);

  // Command from the owning client: runs the map action under that point, if any.
  void ExecuteActionAtPosition(engine::Vector2 position);

  // Switches the character's light object and its components together.
  void SetPlayerSpotLight(bool active);

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerMapModule>& calls);

 protected:
  void Awake() override;

 private:
  // Loading the new map and unloading the old one behind a fade comes with the map changes.
  void OnCurrentSceneName(const std::string& oldValue, const std::string& newValue);
};

}  // namespace game
