/*
 * Hands out sign-in provider tokens and keeps one module of each kind per engine. An instance
 * claims its singleton slot in Awake, then Update drives its OAuthClient with the engine's HTTP
 * client and unscaled time. GetAccessTokenAsync returns a shared TokenRequest at once, and the
 * client's callback fills it in later; the Google and Apple modules differ in their slot and in
 * the token TokenOf picks.
 */
#include "game/account/AuthProviderModule.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/http/HttpSubsystem.h"
#include "game/client/GlobalPlayerPrefs.h"

namespace game {

void AuthProviderModule::Awake() {
  if (!Claim()) {
    engine().Destroy(*this);
    return;
  }
  // Set only after a successful Claim, so a refused second instance skips Release in OnDestroy.
  claimed_ = true;
  if (auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>())
    client_.store = &prefs->credentials();
  client_.ResumePending();
}

void AuthProviderModule::OnDestroy() {
  if (claimed_) Release();
}

void AuthProviderModule::Update() {
  client_.Update(engine::http::HttpSubsystem::Of(engine()).client(), engine().time().unscaledTime);
}

std::shared_ptr<TokenRequest> AuthProviderModule::GetAccessTokenAsync() {
  auto request = std::make_shared<TokenRequest>();
  engine::Ref<AuthProviderModule> self(this);
  // The callback shares ownership of the request, so the result has a place to go even if the
  // caller dropped it. The reference to the module is tested before TokenOf is called on it.
  client_.GetTokenResponse([request, self](std::optional<TokenResponse> token, std::string error) {
    request->done = true;
    request->error = std::move(error);
    if (token && self) {
      std::string value = self->TokenOf(*token);
      if (!value.empty()) request->token = std::move(value);
      else request->error = "the provider's answer lacks the token the backend takes";
    }
  });
  return request;
}

GoogleAuthModule* GoogleAuthModule::Instance(engine::Engine& engine) {
  return engine.FindSingleton<GoogleAuthModule>();
}
bool GoogleAuthModule::Claim() {
  if (Instance(engine())) return false;
  engine().SetSingleton<GoogleAuthModule>(this);
  return true;
}
void GoogleAuthModule::Release() {
  // Clears the slot only while it still points here, so another holder is not evicted.
  if (Instance(engine()) == this) engine().SetSingleton<GoogleAuthModule>(nullptr);
}

AppleAuthModule* AppleAuthModule::Instance(engine::Engine& engine) {
  return engine.FindSingleton<AppleAuthModule>();
}
bool AppleAuthModule::Claim() {
  if (Instance(engine())) return false;
  engine().SetSingleton<AppleAuthModule>(this);
  return true;
}
void AppleAuthModule::Release() {
  if (Instance(engine()) == this) engine().SetSingleton<AppleAuthModule>(nullptr);
}

}  // namespace game
