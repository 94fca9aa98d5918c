#pragma once
#include "engine/core/Component.h"
#include "engine/ui/events/UiEvent.h"

namespace game {

// On a window: tells the designed screen's listeners when the window opens and closes. Nothing
// is raised on a dedicated server, whose scenes may hold windows that nobody sees.
class WindowModule final : public engine::Component {
 public:
  engine::ui::UiEvent<> onEnabled;
  engine::ui::UiEvent<> onDisabled;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
