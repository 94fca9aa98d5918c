#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class PlayerStatsModule;

// The popup of the local character's death: respawn at the respawn spot, or, on a PvE server,
// revive in place for gems. It stays up until the character is alive again, so that a request
// the server refused (too few gems after all, a lost message) leaves the buttons there to try
// again; it comes up by itself whenever the character is dead, also when it logs in dead.
class RevivePopupModule final : public engine::Component {
 public:
  static constexpr float kToastSeconds = 3.0f;

  engine::ui::Text* gemReviveButtonLabel = nullptr;
  engine::GameObject* gemReviveButtonObject = nullptr;
  engine::ui::Text* reviveInfoText = nullptr;
  // The panel shown and hidden; this component's object stays active to watch the character.
  engine::GameObject* containerObject = nullptr;

  void OnReviveButtonClick();
  void OnRespawnButtonClick();
  bool shown() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  void Hide();
  PlayerStatsModule* LocalStats() const;
};

}  // namespace game
