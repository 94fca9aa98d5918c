#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/hud/InputsLock.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

// The popup asking for a line of text. Its buttons run the caller's actions with the text and
// leave the panel open for the action to Close; a button without action does nothing.
class InputConfirmationPopupModule final : public engine::Component {
 public:
  using Action = std::function<void(const std::string&)>;

  engine::ui::Text* messageLabel = nullptr;
  engine::ui::InputField* inputField = nullptr;
  engine::GameObject* containerObject = nullptr;

  void Show(std::string_view message, Action positive, Action negative = {});
  void Close();
  bool open() const;
  void OnConfirmButtonClick() { Run(positiveCallback_); }
  void OnCancelButtonClick() { Run(negativeCallback_); }
  void OnInputSelect() { inputs_.Take(engine()); }
  void OnInputDeselect() { inputs_.Release(engine()); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Run(const Action& stored);

  Action positiveCallback_;
  Action negativeCallback_;
  InputsLock inputs_;
  bool registered_ = false;
};

}  // namespace game
