#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/IPlayerNotices.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

// The modal box with a text and two buttons, and the client's IPlayerNotices: toasts go to the
// first ToastPopupModule among the loaded objects. `containerObject` is a shield over the whole
// canvas that holds the panel, so nothing beneath takes a click while the box is open.
//
// The stored actions are dropped when the box closes or goes away, so that what they captured
// is never kept alive (or called) past the box's use; an action that runs may Show or Close
// the box from inside without ending itself.
class MessageBoxModule final : public engine::Component, public IPlayerNotices {
 public:
  engine::ui::Text* contentLabel = nullptr;
  engine::ui::Text* positiveButtonLabel = nullptr;
  engine::ui::Text* negativeButtonLabel = nullptr;
  engine::GameObject* containerObject = nullptr;

  void Show(std::string_view message, std::string_view positiveText = {},
            std::string_view negativeText = {}, std::function<void()> positive = {},
            std::function<void()> negative = {});
  void Close();
  bool open() const;
  void OnPositiveButtonClicked() { Press(positiveCallback_); }
  void OnNegativeButtonClicked() { Press(negativeCallback_); }

  // IPlayerNotices
  void ShowInfoToast(std::string_view text, float seconds) override;
  void ShowSuccessToast(std::string_view text, float seconds) override;
  void ShowErrorToast(std::string_view text, float seconds) override;
  void ShowMessageBox(std::string_view text, std::string_view positiveLabel,
                      std::string_view negativeLabel, std::function<void()> positiveAction,
                      std::function<void()> negativeAction) override;
  void CloseMessageBox() override { Close(); }
  void PlaySound(std::string_view clip) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Press(const std::function<void()>& stored);
  class ToastPopupModule* Toast() const;

  std::function<void()> positiveCallback_;
  std::function<void()> negativeCallback_;
  bool registered_ = false;
};

}  // namespace game
