#include "game/core/PlayerMapModule.h"

#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"

namespace game {

void PlayerMapModule::SetCurrentScene(const std::string& sceneName) {
  SERVER_ONLY();
  CurrentSceneName = sceneName;
  // The anti-idle detector hears of the change once it exists.
}

void PlayerMapModule::SetPlayerSpotLight(bool active) {
  engine::GameObject* light = playerSpotLight.Get();
  if (!light) return;
  light->SetActive(active);
  for (engine::Component* c : light->GetComponents<engine::Component>()) c->SetEnabled(active);
}

void PlayerMapModule::OnCurrentSceneName(const std::string& /*oldValue*/,
                                         const std::string& /*newValue*/) {}

}  // namespace game
