/*
 * Registers a new account's first character and connects with it. RegisterNewPlayer fills the
 * record for the route in CredentialType, Begin locks the panel and starts Register, and Finish
 * handles the answer. The controls stay off from the post until an error, or until Update sees
 * that the connect is over. The static fields are the input from the sign-in screens and must be
 * written before the player submits.
 */
#include "game/account/RegisterPanelModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountUi.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/ApiModule.h"
#include "game/core/NetworkModule.h"

namespace game {

using namespace account_ui;

void RegisterPanelModule::OnEnable() { HideToast(engine()); }

void RegisterPanelModule::RegisterNewPlayer() {
  // connecting_ covers the time after the answer, when requestRunning_ is already false but the
  // connect still runs.
  if (requestRunning_ || connecting_ || !CheckChoices()) return;
  auto* scene = AccountSceneModule::Find(engine());
  if (!scene) return;
  const ClientSettings& s = scene->settings;
  const int32_t gender = static_cast<int32_t>(selectedGender);
  switch (CredentialType) {
    case Google: {
      ApiRegisterWithGoogleResource r;
      r.AccessToken = AccessToken;
      r.CharacterName = CharacterName();
      r.ServerId = selectedServerId;
      r.CredentialType = Google;
      r.Gender = gender;
      Begin(s.RegisterWithGoogleURL, std::move(r));
      break;
    }
    case Apple: {
      ApiRegisterWithAppleResource r;
      r.AccessToken = AccessToken;
      r.CharacterName = CharacterName();
      r.ServerId = selectedServerId;
      r.CredentialType = Apple;
      r.Gender = gender;
      Begin(s.RegisterWithAppleURL, std::move(r));
      break;
    }
    case Email: {
      ApiRegisterWithEmailResource r;
      // The record's real name is a text looked up by key, not something the player typed.
      r.RealName = Text(engine(), "player");
      r.CharacterName = CharacterName();
      r.Email = RegistrationEmail;
      r.Password = RegistrationPassword;
      r.ServerId = selectedServerId;
      r.CredentialType = Email;
      r.Gender = gender;
      Begin(s.RegisterWithEmailURL, std::move(r));
      break;
    }
    default:
      break;  // no sign-in route handed over
  }
}

template <typename Record>
void RegisterPanelModule::Begin(std::string url, Record record) {
  DisableSelectables(gameObject());
  requestRunning_ = true;
  ShowInfo(engine(), Progress(engine(), "creating_account"), kUntilReplaced);
  // The route goes along by value, since the static CredentialType may be written again before the
  // answer arrives.
  StartRoutine(Register(std::move(url), std::move(record), CredentialType));
}

template <typename Record>
engine::Routine RegisterPanelModule::Register(std::string url, Record record, int32_t route) {
  ApiResponse<ApiRegisterNewPlayerResult> answer =
      co_await ApiModule::Post<ApiRegisterNewPlayerResult>(url, record);
  Finish(answer, route);
}

void RegisterPanelModule::Finish(const ApiResponse<ApiRegisterNewPlayerResult>& answer,
                                 int32_t route) {
  requestRunning_ = false;
  engine::Engine& host = engine();
  if (answer.HasErrors) {
    EnableSelectables(gameObject());
    ShowBackendError(host, answer.Message, answer.LocalFailure);
    return;
  }
  // The two values are read from the statics again, not from the sent record, so they must not
  // change while the request runs.
  if (route == Email) {
    if (auto* prefs = host.FindSingleton<GlobalPlayerPrefs>()) {
      prefs->SetSavedLoginEmail(RegistrationEmail);
      prefs->SetSavedLoginPassword(RegistrationPassword);
    }
  }
  auto* network = host.FindSingleton<NetworkModule>();
  // Set before Connect is called, and also when no character came back.
  if (network) network->CredentialJwt = answer.Object.CredentialJwt;
  auto* scene = AccountSceneModule::Find(host);
  // Guards the front() below, which is undefined on an empty list.
  if (answer.Object.Players.empty()) {
    EnableSelectables(gameObject());
    ShowError(host, Text(host, "no_characters_left_message"), kErrorSeconds);
    return;
  }
  ShowSuccess(host, Progress(host, "loading_game_resources"), kUntilReplaced);
  // The panel stays off while the connect runs; it comes back if that ends outside the world.
  if (scene && scene->Connect(answer.Object.Players.front(), AccountSceneModule::Route::Registration))
    connecting_ = true;
  else
    EnableSelectables(gameObject());
}

void RegisterPanelModule::Update() {
  if (!connecting_) return;
  auto* scene = AccountSceneModule::Find(engine());
  // A missing scene counts as a finished connect too, so the controls come back in that case as
  // well.
  if (scene && scene->busy()) return;
  connecting_ = false;
  EnableSelectables(gameObject());
}

}  // namespace game
