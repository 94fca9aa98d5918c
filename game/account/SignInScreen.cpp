/*
 * Runs the sign-in screen's buttons, its text file panel and the first language popup. A provider
 * click fetches the provider's token, has the backend check it, and ends at the account view or,
 * for an account the backend does not know, at the terms with the token left in
 * RegisterPanelModule's statics. Longer work runs in coroutines that hold an engine::Ref to what
 * they act on. ButtonsGroupModule narrows the buttons to the saved route at start, and
 * LogoutButtonModule brings them all back.
 */
#include "game/account/SignInScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/account/AuthProviderModule.h"
#include "game/account/RegisterPanelModule.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/ApiModule.h"
#include "game/core/LanguageModule.h"

namespace game {

using namespace account_ui;

// Any route other than Google counts as Apple.
AuthProviderModule* SignInWithProviderButtonModule::Provider() const {
  if (route_ == RegisterPanelModule::Google) return GoogleAuthModule::Instance(engine());
  return AppleAuthModule::Instance(engine());
}

void SignInWithProviderButtonModule::OnLoginClick() {
  if (running_ || !Provider() || !AccountSceneModule::Find(engine())) return;
  // Set before the routine starts and cleared by its end(), so one click at a time is served.
  running_ = true;
  if (button) button->SetInteractable(false);
  StartRoutine(Run(engine::Ref<SignInWithProviderButtonModule>(this)));
}

engine::Routine SignInWithProviderButtonModule::Run(engine::Ref<SignInWithProviderButtonModule> self) {
  engine::Engine& host = self->engine();
  ShowInfo(host, Progress(host, "redirecting"), kUntilReplaced);
  // The wait's lambda holds its own share of the request, so the object lives until done is set.
  std::shared_ptr<TokenRequest> request = self->Provider()->GetAccessTokenAsync();
  engine::WaitUntil answered([request] { return request->done; });
  co_await answered;
  // Captures self by reference, which holds because both live in this coroutine's frame. Every way
  // out has to call it, or the button stays off.
  auto end = [&self] {
    self->running_ = false;
    if (self->button) self->button->SetInteractable(true);
  };
  if (!request->token) {
    // Cancelled or failed in the browser: nothing is on its way, so no notice promises it.
    engine::Log::Warning("Provider sign-in ended without a token: {}", request->error);
    HideToast(host);
    end();
    co_return;
  }
  const std::string token = *request->token;
  const int route = self->route_;
  ShowInfo(host, Progress(host, "authenticating"), kUntilReplaced);
  const ClientSettings& settings = AccountSceneModule::Find(host)->settings;
  ApiResponse<ApiAuthenticateResult> answer;
  if (route == RegisterPanelModule::Google) {
    ApiGoogleAuthenticateResource record;
    record.AccessToken = token;
    answer = co_await ApiModule::Post<ApiAuthenticateResult>(settings.AuthenticationWithGoogleURL,
                                                             record);
  } else {
    ApiAppleAuthenticateResource record;
    record.AccessToken = token;
    answer = co_await ApiModule::Post<ApiAuthenticateResult>(settings.AuthenticationWithAppleURL,
                                                             record);
  }
  end();
  // Signing out on an error drops the saved authorisation, which could otherwise yield the same
  // refused token on the next click.
  if (answer.HasErrors) {
    ShowBackendError(host, answer.Message, answer.LocalFailure);
    if (route == RegisterPanelModule::Google)
      engine::Log::Error("Google sign-in refused: {}", answer.Message);
    // The next click goes through the browser again.
    if (auto* provider = self->Provider()) provider->SignOut();
    co_return;
  }
  auto* scene = AccountSceneModule::Find(host);
  if (answer.Object.ReturningPlayer) {
    if (scene) scene->ShowAccount(answer.Object);
    co_return;
  }
  // Written before ShowTerms, since the registration panel reads both when the player submits.
  RegisterPanelModule::CredentialType = route;
  RegisterPanelModule::AccessToken = token;
  if (scene) scene->ShowTerms();
  HideToast(host);
}

void SignInWithProviderButtonModule::Update() {
  const double now = engine().time().unscaledTime;
  // The caption is renewed at intervals, not in each frame, so it follows a sign-out with a delay
  // of up to about CaptionSeconds.
  if (now < nextCaption_ || !caption) return;
  nextCaption_ = now + CaptionSeconds;
  auto* provider = Provider();
  caption->SetText(SignInCaption(engine(), provider && provider->HasSavedAuth(),
                                 route_ == RegisterPanelModule::Google ? "sign_in_with_google"
                                                                       : "sign_in_with_apple"));
}

void ButtonsGroupModule::Start() {
  auto* google = GoogleAuthModule::Instance(engine());
  auto* apple = AppleAuthModule::Instance(engine());
  auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>();
  const bool googleSaved = google && google->HasSavedAuth();
  const bool appleSaved = apple && apple->HasSavedAuth();
  const bool emailSaved = prefs && !prefs->SavedLoginEmail().empty();
  if (logoutButton) logoutButton->SetActive(googleSaved || appleSaved || emailSaved);
  auto only = [this](engine::GameObject* shown) {
    for (engine::GameObject* b : {googleButton, appleButton, emailButton})
      if (b) b->SetActive(b == shown);
  };
  // The first saved route wins, in the order Google, Apple, e-mail: with Apple and e-mail both
  // saved, just the Apple button shows. With none saved the buttons stay as they were.
  if (googleSaved)
    only(googleButton);
  else if (appleSaved)
    only(appleButton);
  else if (emailSaved)
    only(emailButton);
}

void LogoutButtonModule::OnLogoutButtonClick() {
  if (auto* google = GoogleAuthModule::Instance(engine())) google->SignOut();
  if (auto* apple = AppleAuthModule::Instance(engine())) apple->SignOut();
  if (auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>()) {
    prefs->SetSavedLoginEmail("");
    prefs->SetSavedLoginPassword("");
  }
  if (group) {
    // ButtonsGroupModule hides the buttons of the other routes in Start and does not look again,
    // so they are shown here.
    for (engine::GameObject* b : {group->googleButton, group->appleButton, group->emailButton})
      if (b) b->SetActive(true);
  }
  gameObject().SetActive(false);
}

void LanguageButtonModule::Update() {
  const double now = engine().time().unscaledTime;
  if (now < nextCheck_ || !checkMark) return;
  nextCheck_ = now + CheckSeconds;
  auto* language = engine().FindObjectOfType<LanguageModule>(true);
  const bool current = language && language->CurrentLanguage() == languageFile;
  if (checkMark->activeSelf() != current) checkMark->SetActive(current);
}

void LanguageButtonModule::OnClick() {
  auto* language = engine().FindObjectOfType<LanguageModule>(true);
  if (!language) return;
  ShowInfo(engine(), Progress(engine(), "changing_language"), kUntilReplaced);
  // Starts the load; Change then waits for its end through IsReady.
  language->LoadItems(languageFile, [language] { language->UpdateTextAndLabels(); });
  StartRoutine(Change(engine::Ref<LanguageButtonModule>(this), languageFile));
}

engine::Routine LanguageButtonModule::Change(engine::Ref<LanguageButtonModule> self,
                                             std::string file) {
  engine::Engine& host = self->engine();
  auto* language = host.FindObjectOfType<LanguageModule>(true);
  while (language && !language->IsReady()) co_await engine::NextFrame{};
  HideToast(host);
  if (auto* prefs = host.FindSingleton<GlobalPlayerPrefs>()) prefs->SetGameLanguage(file);
}

void TextFilePanelModule::OnEnable() {
  if (!fileNameKey.empty()) StartRoutine(Load(engine::Ref<TextFilePanelModule>(this)));
}

engine::Routine TextFilePanelModule::Load(engine::Ref<TextFilePanelModule> self) {
  auto* language = self->engine().FindObjectOfType<LanguageModule>(true);
  if (!language) co_return;
  while (!language->IsReady()) co_await engine::NextFrame{};
  // The text may arrive after the panel is gone, so self is tested at delivery.
  std::function<void(const std::string&)> deliver = [self](const std::string& text) {
    if (self && self->textField) self->textField->SetText(text);
  };
  // The file name is itself looked up by key, which is why the language must be ready first.
  engine::Routine load = language->LoadTextFromFile(language->GetText(self->fileNameKey), deliver);
  co_await load;
}

void LanguagePopupStarter::Start() {
  auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>();
  // A stored language means the choice was already made, so the popup stays closed.
  if (!prefs || !prefs->GameLanguage().empty() || !languagePopup) return;
  // Real time: the popup is due even while the game's clock stands still.
  StartRoutine([](engine::Ref<engine::GameObject> shown) -> engine::Routine {
    // The lambda captures nothing: its object is gone once Start returns, whereas parameters are
    // copied into the coroutine's frame and stay valid over the delay.
    co_await engine::WaitForSecondsRealtime(DelaySeconds);
    if (shown) shown->SetActive(true);
  }(engine::Ref<engine::GameObject>(languagePopup)));
}

}  // namespace game
