#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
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

  // Local client: brings the character's current map in (entering the world). A change under
  // way is restarted for that map; nothing when the name is empty.
  void LoadCurrentScene();
  // Local client: the map change under way, if any.
  bool ChangingMap() const { return !mapChange_.done(); }

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerMapModule>& calls);

 protected:
  void Awake() override;
  void OnStartLocalPlayer() override;

 private:
  // The owning client loads the new map and unloads the old one behind a fade.
  void OnCurrentSceneName(const std::string& oldValue, const std::string& newValue);
  void StartMapChange(const std::string& sceneName);

  // One change at a time: a newer one stops it and starts over.
  engine::RoutineHandle mapChange_;
  std::string changingTo_;
};

}  // namespace game
