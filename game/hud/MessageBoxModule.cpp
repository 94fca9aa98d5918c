/*
 * Shows one box at a time: Show fills in the texts and stores the two actions, a button runs its
 * stored action through Press, and Close hides the box and drops both. Press does not close the
 * box after running an action, so an action that wants it gone has to call Close. As the notices
 * singleton it also forwards toasts to the toast module.
 */
#include "game/hud/MessageBoxModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/hud/KitText.h"
#include "game/hud/ToastPopupModule.h"

namespace game {

void MessageBoxModule::Awake() {
  if (engine().FindSingleton<MessageBoxModule>()) {
    // A second box removes itself with registered_ still false, so its OnDestroy leaves the first
    // one's singleton entries alone.
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<MessageBoxModule>(this);
  engine().SetSingleton<IPlayerNotices>(this);
}

void MessageBoxModule::OnDestroy() {
  positiveCallback_ = {};
  negativeCallback_ = {};
  if (!registered_) return;
  engine().SetSingleton<MessageBoxModule>(nullptr);
  engine().SetSingleton<IPlayerNotices>(nullptr);
}

void MessageBoxModule::Show(std::string_view message, std::string_view positiveText,
                            std::string_view negativeText, std::function<void()> positive,
                            std::function<void()> negative) {
  if (contentLabel) contentLabel->SetText(Translate(engine(), message));
  if (positiveButtonLabel) {
    // An empty label falls back to the key "ok", and the negative one to "close"; both still go
    // through translation.
    positiveButtonLabel->SetText(Translate(engine(), positiveText.empty() ? "ok" : positiveText));
  }
  if (negativeButtonLabel) {
    negativeButtonLabel->SetText(
        Translate(engine(), negativeText.empty() ? "close" : negativeText));
  }
  // Showing over an open box replaces both actions; the earlier ones are dropped without being
  // run.
  positiveCallback_ = std::move(positive);
  negativeCallback_ = std::move(negative);
  if (containerObject) {
    containerObject->SetActive(true);
  }
  gameObject().SetAsLastSibling();  // the shield covers every window opened before it
}

void MessageBoxModule::Close() {
  positiveCallback_ = {};
  negativeCallback_ = {};
  if (containerObject) containerObject->SetActive(false);
}

bool MessageBoxModule::open() const { return containerObject && containerObject->activeSelf(); }

void MessageBoxModule::Press(const std::function<void()>& stored) {
  // A button without an action just closes the box.
  if (!stored) {
    Close();
    return;
  }
  // A copy runs, so that the action may replace or drop the stored one (Show, Close).
  const std::function<void()> action = stored;
  RunGuarded(action, "Message box action");
}

ToastPopupModule* MessageBoxModule::Toast() const {
  // Looked up on each call, so no pointer is kept to a toast that may be destroyed; with none
  // found the request is dropped.
  return engine().FindObjectOfType<ToastPopupModule>(true);
}

// The text goes on untranslated, because the toast module translates it.
void MessageBoxModule::ShowInfoToast(std::string_view text, float seconds) {
  if (auto* toast = Toast()) toast->ShowInfoPopup(text, seconds);
}
void MessageBoxModule::ShowSuccessToast(std::string_view text, float seconds) {
  if (auto* toast = Toast()) toast->ShowSuccessPopup(text, seconds);
}
void MessageBoxModule::ShowErrorToast(std::string_view text, float seconds) {
  if (auto* toast = Toast()) toast->ShowErrorPopup(text, seconds);
}

void MessageBoxModule::ShowMessageBox(std::string_view text, std::string_view positiveLabel,
                                      std::string_view negativeLabel,
                                      std::function<void()> positiveAction,
                                      std::function<void()> negativeAction) {
  Show(text, positiveLabel, negativeLabel, std::move(positiveAction), std::move(negativeAction));
}

void MessageBoxModule::PlaySound(std::string_view clip) {
  // The interface's sound source comes with the HUD's audio; until then the request is noted.
  engine::Log::Info("Interface sound: {}", clip);
}

}  // namespace game
