/*
 * Drives the two popups of a password reset: the first requests a code, the second sends that code
 * with a new password. Both work alike: the click handler blocks the controls and starts a
 * routine, which posts the record, frees the controls and then shows the outcome. Success leads on
 * from the first popup to the second and from there to the e-mail login.
 */
#include "game/account/RecoveryPopups.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/account/SignInWithEmail.h"
#include "game/core/ApiModule.h"

namespace game {

using namespace account_ui;

void PopupRequestRecoveryCodeModule::OnGetRecoveryCodeButtonClick() {
  auto* scene = AccountSceneModule::Find(engine());
  // The flag is set before the routine starts, so a second click cannot post twice. Without the
  // scene there is no URL to post to.
  if (requestRunning_ || !scene) return;
  requestRunning_ = true;
  DisableSelectables(gameObject());
  ShowInfo(engine(), Progress(engine(), "requesting_recovery_code"), kUntilReplaced);
  StartRoutine(Request(scene->settings.RequestRecoveryURL,
                       emailOrCharacterNameInput ? emailOrCharacterNameInput->text() : ""));
}

// The texts are taken by value because the coroutine outlives the click handler, and its frame
// must own them across the wait.
engine::Routine PopupRequestRecoveryCodeModule::Request(std::string url, std::string emailOrName) {
  ApiRequestRecoveryCodeResource record;
  record.EmailOrCharacterName = emailOrName;
  ApiResponse<ApiPlayerJwtResource> answer =
      co_await ApiModule::Post<ApiPlayerJwtResource>(url, record);
  // Released before the result is looked at, so a refused request can be tried again.
  requestRunning_ = false;
  EnableSelectables(gameObject());
  engine::Engine& host = engine();
  if (answer.HasErrors) {
    ShowBackendError(host, answer.Message, answer.LocalFailure);
    co_return;
  }
  ShowSuccess(host, Text(host, "recovery_code_email_success"), kShortSeconds);
  if (auto* confirm = host.FindObjectOfType<PopupRecoveryConfirmationModule>(true))
    confirm->gameObject().SetActive(true);
  gameObject().SetActive(false);
}

void PopupRecoveryConfirmationModule::OnChangePasswordClick() {
  auto* scene = AccountSceneModule::Find(engine());
  if (requestRunning_ || !scene) return;
  requestRunning_ = true;
  DisableSelectables(gameObject());
  ShowInfo(engine(), Progress(engine(), "changing_password"), kUntilReplaced);
  // An unset input field sends an empty text. Nothing is checked here, so the backend decides.
  StartRoutine(Confirm(scene->settings.RecoveryConfirmationURL,
                       recoveryCodeInput ? recoveryCodeInput->text() : "",
                       newPasswordInput ? newPasswordInput->text() : ""));
}

engine::Routine PopupRecoveryConfirmationModule::Confirm(std::string url, std::string code,
                                                         std::string password) {
  ApiRecoveryConfirmationResource record;
  record.RecoveryCode = code;
  record.NewPassword = password;
  ApiResponse<ApiPlayerJwtResource> answer =
      co_await ApiModule::Post<ApiPlayerJwtResource>(url, record);
  requestRunning_ = false;
  EnableSelectables(gameObject());
  engine::Engine& host = engine();
  if (answer.HasErrors) {
    ShowBackendError(host, answer.Message, answer.LocalFailure);
    co_return;
  }
  ShowSuccess(host, Text(host, "password_change_success"), kErrorSeconds);
  if (auto* popup = host.FindObjectOfType<PopupLoginEmailModule>(true)) popup->Open();
  gameObject().SetActive(false);
}

}  // namespace game
