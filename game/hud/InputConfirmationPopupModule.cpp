/*
 * Asks for a line of text and passes it to the caller's actions. Show stores the actions, empties
 * and focuses the field and takes the inputs lock; the buttons go through Run, and Close hides the
 * panel. The lock is released on deselect, Close, disable and destroy, and Update catches a panel
 * hidden or a field unfocused by other means.
 */
#include "game/hud/InputConfirmationPopupModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/hud/KitText.h"

namespace game {

void InputConfirmationPopupModule::Awake() {
  if (engine().FindSingleton<InputConfirmationPopupModule>()) {
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<InputConfirmationPopupModule>(this);
}

void InputConfirmationPopupModule::OnDestroy() {
  inputs_.Release(engine());
  positiveCallback_ = {};
  negativeCallback_ = {};
  if (registered_) engine().SetSingleton<InputConfirmationPopupModule>(nullptr);
}

void InputConfirmationPopupModule::OnDisable() { inputs_.Release(engine()); }

void InputConfirmationPopupModule::Update() {
  // Hidden or unfocused by anyone, the hold ends.
  if (inputs_.held() && (!open() || !inputField || !inputField->isFocused())) {
    inputs_.Release(engine());
  }
}

void InputConfirmationPopupModule::Show(std::string_view message, Action positive,
                                        Action negative) {
  if (inputField) inputField->SetTextWithoutNotify("");
  positiveCallback_ = std::move(positive);
  negativeCallback_ = std::move(negative);
  if (messageLabel) messageLabel->SetText(Translate(engine(), message));
  if (containerObject) containerObject->SetActive(true);
  gameObject().SetAsLastSibling();
  if (inputField) {
    inputField->Select();
    inputField->ActivateInputField();
    // Takes the lock directly instead of relying on the field's select event; taking it twice is
    // harmless.
    OnInputSelect();
  }
}

void InputConfirmationPopupModule::Close() {
  if (inputField) {
    inputField->DeactivateInputField();
    inputField->SetTextWithoutNotify("");
  }
  inputs_.Release(engine());
  if (containerObject) containerObject->SetActive(false);
}

bool InputConfirmationPopupModule::open() const {
  return containerObject && containerObject->activeInHierarchy();
}

void InputConfirmationPopupModule::Run(const Action& stored) {
  if (!stored) return;
  // The text is copied before the action runs as well, since the action may Close, which empties
  // the field.
  const Action action = stored;  // the action may Show again and replace the stored one
  const std::string text = inputField ? inputField->text() : std::string();
  RunGuarded([&] { action(text); }, "Text popup action");
}

}  // namespace game
