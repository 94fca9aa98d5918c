/*
 * Shows one coloured, translated message and hides it after a delay; hideTimer_ holds the pending
 * hide, and both a new toast and HidePopup cancel it first.
 */
#include "game/hud/ToastPopupModule.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/KitText.h"

namespace game {

ToastPopupModule::Scheme ToastPopupModule::SchemeOf(Kind kind) {
  switch (kind) {
    case Kind::Success:
      return {{0.4f, 0.7f, 0.4f, 1}, {0, 0.3f, 0, 1}};
    case Kind::Error:
      return {{0.7f, 0.4f, 0.4f, 1}, {0.3f, 0, 0, 1}};
    case Kind::Info:
      break;
  }
  // Info, and any value outside the enum, gets these colours.
  return {{244 / 255.0f, 212 / 255.0f, 135 / 255.0f, 1}, {34 / 255.0f, 30 / 255.0f, 45 / 255.0f, 1}};
}

void ToastPopupModule::Show(Kind kind, std::string_view message, float seconds) {
  if (!banner) return;
  const Scheme scheme = SchemeOf(kind);
  if (auto* label = banner->GetComponentInChildren<engine::ui::Text>(true)) {
    label->SetText(Translate(engine(), message));
    label->SetColor(scheme.text);
  }
  if (auto* background = banner->GetComponent<engine::ui::Image>()) {
    background->SetColor(scheme.background);
  }
  if (hideTimer_ != 0) CancelInvoke(hideTimer_);
  hideTimer_ = 0;
  destroyInterval = seconds;
  // Switched off and on so that a banner already showing is enabled afresh, which restarts
  // whatever runs on enabling.
  banner->SetActive(false);
  banner->SetActive(true);
  if (seconds > 0) hideTimer_ = Invoke([this] { SelfDisable(); }, seconds);
}

void ToastPopupModule::HidePopup() {
  if (hideTimer_ != 0) CancelInvoke(hideTimer_);
  hideTimer_ = 0;
  if (banner) banner->SetActive(false);
}

bool ToastPopupModule::shown() const { return banner && banner->activeSelf(); }

void ToastPopupModule::SelfDisable() {
  // This timer has just fired, so its number is cleared first and HidePopup does not cancel a
  // timer that is already spent.
  hideTimer_ = 0;
  HidePopup();
}

void ToastPopupModule::OnDestroy() { hideTimer_ = 0; }

}  // namespace game
