#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/IConnectionFeedback.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

// The popup that tells a refused player why; closing it runs the caller's close action (the
// client disconnects). `containerObject` is a shield over the canvas holding the panel.
class PopupConnectionFeedbackModule final : public engine::Component, public IConnectionFeedback {
 public:
  engine::ui::Text* messageLabel = nullptr;
  engine::GameObject* containerObject = nullptr;

  void Show(std::string_view text, std::function<void()> onClosed) override;
  void OnCloseButtonClick();
  bool open() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> onClosed_;
  bool registered_ = false;
};

}  // namespace game
