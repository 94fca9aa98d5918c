/*
 * Shows a connection message with one close button and hands control back to the caller when it is
 * pressed. The text is shown as given, without translation.
 */
#include "game/hud/PopupConnectionFeedbackModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/hud/KitText.h"

namespace game {

void PopupConnectionFeedbackModule::Awake() {
  if (engine().FindSingleton<IConnectionFeedback>()) {
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<IConnectionFeedback>(this);
}

void PopupConnectionFeedbackModule::OnDestroy() {
  onClosed_ = {};
  // A duplicate destroyed by Awake must not clear the first popup's entry.
  if (registered_) engine().SetSingleton<IConnectionFeedback>(nullptr);
}

void PopupConnectionFeedbackModule::Show(std::string_view text, std::function<void()> onClosed) {
  if (messageLabel) messageLabel->SetText(text);
  onClosed_ = std::move(onClosed);
  if (containerObject) {
    containerObject->SetActive(true);
  }
  gameObject().SetAsLastSibling();
}

void PopupConnectionFeedbackModule::OnCloseButtonClick() {
  if (containerObject) containerObject->SetActive(false);
  // Moved out and cleared before it runs, so a second click finds nothing to run, and a Show from
  // inside the action keeps the new action it stores.
  const std::function<void()> closed = std::move(onClosed_);
  onClosed_ = {};
  RunGuarded(closed, "Connection popup close");
}

bool PopupConnectionFeedbackModule::open() const {
  return containerObject && containerObject->activeSelf();
}

}  // namespace game
