#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasScaler;
}

namespace game {

// On the HUD: keeps the layout of this platform and removes the other. Both layouts are designed
// inactive; when the HUD wakes on a client, the phone and tablet layout (GameSettings' IsMobile)
// or the desktop one is activated with its reference resolution, and the other is destroyed, so
// that only one layout's windows and singletons ever wake.
class HudPlatformSwitcherModule final : public engine::Component {
 public:
  engine::ui::CanvasScaler* canvasScaler = nullptr;
  engine::GameObject* desktopCanvasObject = nullptr;  // either may be none
  engine::GameObject* mobileCanvasObject = nullptr;

  void UpdateReferenceResolution(float x, float y);

 protected:
  void Awake() override;
  // The freshly loaded HUD takes the preferences (HUD size, volumes, overlay).
  void Start() override;
};

}  // namespace game
