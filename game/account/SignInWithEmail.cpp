/*
 * Signs a player in by e-mail, either from the popup's fields or from the remembered pair, and
 * routes the answer. Both entry points meet in Authenticate, which locks the popup's controls and
 * starts Run on the account scene. Run posts the credentials, unlocks the controls and branches:
 * an error is shown, a returning player goes to the account, and a newcomer goes to the terms with
 * the credentials left in the registration panel's static fields. A running flag spans the
 * request, so two cannot overlap.
 */
#include "game/account/SignInWithEmail.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/account/RegisterPanelModule.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/ApiModule.h"

namespace game {

using namespace account_ui;

void PopupLoginEmailModule::Open() { gameObject().SetActive(true); }
void PopupLoginEmailModule::Close() { gameObject().SetActive(false); }
bool PopupLoginEmailModule::open() const { return gameObject().activeSelf(); }

void PopupLoginEmailModule::OnEnable() {
  auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>();
  if (!prefs) return;
  const std::string email = prefs->SavedLoginEmail();
  // With no remembered address both fields keep their text, so this method does not wipe what was
  // typed before the popup was hidden.
  if (email.empty()) return;
  if (emailInput) emailInput->SetText(email);
  if (passwordInput) passwordInput->SetText(prefs->SavedLoginPassword());
}

void PopupLoginEmailModule::AuthenticateWithEmail() {
  Authenticate(emailInput ? emailInput->text() : std::string(),
               passwordInput ? passwordInput->text() : std::string(), false);
}

void PopupLoginEmailModule::Authenticate(std::string email, std::string password,
                                         bool remembered) {
  auto* scene = AccountSceneModule::Find(engine());
  // Both checks come before the flag is set, so an early return cannot leave it stuck on and block
  // later attempts.
  if (requestRunning_ || !scene) return;
  requestRunning_ = true;
  DisableSelectables(gameObject());
  ShowInfo(engine(), Progress(engine(), "validating_account"), kUntilReplaced);
  scene->StartRoutine(Run(engine::Ref<PopupLoginEmailModule>(this),
                          scene->settings.AuthenticationWithEmailURL, std::move(email),
                          std::move(password), remembered));
}

engine::Routine PopupLoginEmailModule::Run(engine::Ref<PopupLoginEmailModule> self,
                                           std::string url, std::string email,
                                           std::string password, bool remembered) {
  ApiAuthenticateWithEmailResource record;
  record.Email = email;
  record.Password = password;
  ApiResponse<ApiAuthenticateResult> answer =
      co_await ApiModule::Post<ApiAuthenticateResult>(url, record);
  // The popup may be gone after the wait, and everything below goes through it.
  if (!self) co_return;
  engine::Engine& host = self->engine();
  self->requestRunning_ = false;
  EnableSelectables(self->gameObject());
  auto* prefs = host.FindSingleton<GlobalPlayerPrefs>();
  if (answer.HasErrors) {
    ShowBackendError(host, answer.Message, answer.LocalFailure);
    // A remembered sign-in the backend turned down would be sent again on every click: it is
    // forgotten and the player types it anew. An unreachable backend refused nothing.
    if (remembered && !answer.LocalFailure && prefs) {
      // Cleared before Open: OnEnable then finds no remembered address and leaves the fields to
      // the lines below, which keep the address and blank the password.
      prefs->SetSavedLoginEmail("");
      prefs->SetSavedLoginPassword("");
      self->Open();
      if (self->emailInput) self->emailInput->SetText(email);
      if (self->passwordInput) self->passwordInput->SetText("");
    }
    co_return;
  }
  auto* scene = AccountSceneModule::Find(host);
  if (answer.Object.ReturningPlayer) {
    // Stored only after the backend accepted the pair, so a mistyped one is not remembered. The
    // newcomer path below stores nothing here.
    if (prefs) {
      prefs->SetSavedLoginEmail(email);
      prefs->SetSavedLoginPassword(password);
    }
    if (scene) scene->ShowAccount(answer.Object);
    self->Close();
    co_return;
  }
  // The registration sends what was signed in with, typed or remembered.
  RegisterPanelModule::CredentialType = RegisterPanelModule::Email;
  RegisterPanelModule::RegistrationEmail = email;
  RegisterPanelModule::RegistrationPassword = password;
  if (scene) scene->ShowTerms();
  self->Close();
  HideToast(host);
}

void SignInWithEmailButtonModule::OnClick() {
  auto* popup = engine().FindObjectOfType<PopupLoginEmailModule>(true);
  auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>();
  if (!popup) return;
  const std::string email = prefs ? prefs->SavedLoginEmail() : std::string();
  if (email.empty()) {
    popup->Open();
    return;
  }
  // A non-empty address can only have come from prefs, so the pointer needs no second test.
  popup->Authenticate(email, prefs->SavedLoginPassword(), true);
}

void SignInWithEmailButtonModule::Update() {
  const double now = engine().time().unscaledTime;
  // Unscaled time keeps the caption refreshing, about four times a second, while game time is
  // paused.
  if (now < nextCaption_ || !caption) return;
  nextCaption_ = now + CaptionSeconds;
  auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>();
  caption->SetText(SignInCaption(engine(), prefs && !prefs->SavedLoginEmail().empty(),
                                 "sign_in_with_email"));
}

}  // namespace game
