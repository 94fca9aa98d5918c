#include "game/core/PlayerMapModule.h"

#include "engine/net/SideGuards.h"

namespace game {

void PlayerMapModule::SetCurrentScene(const std::string& sceneName) {
  SERVER_ONLY();
  CurrentSceneName = sceneName;
  // The anti-idle detector hears of the change once it exists.
}

void PlayerMapModule::OnCurrentSceneName(const std::string& /*oldValue*/,
                                         const std::string& /*newValue*/) {}

}  // namespace game
