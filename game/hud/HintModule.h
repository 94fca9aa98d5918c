#pragma once
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

// The desktop HUD's one-line hint ("press E to collect"). On phones and tablets it removes its
// whole object, so the singleton stays empty there.
class HintModule final : public engine::Component {
 public:
  engine::GameObject* target = nullptr;  // the panel, may be none
  engine::ui::Text* hintLabel = nullptr;

  // The text as given: callers translate.
  void ShowHint(std::string_view text);
  void HideHint();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
