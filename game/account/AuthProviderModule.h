#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/account/OAuthClient.h"

namespace game {

// A provider token asked for by a sign-in button: done once the browser sign-in (or the saved
// authorisation) has answered; a failure or a cancel leaves `token` empty.
struct TokenRequest {
  bool done = false;
  std::optional<std::string> token;
  std::string error;
};

// One sign-in provider of the client. The first instance in an engine is its provider of that
// kind; a second removes itself. Creating it resumes a browser sign-in left unfinished.
class AuthProviderModule : public engine::Component {
 public:
  std::shared_ptr<TokenRequest> GetAccessTokenAsync();
  std::optional<TokenResponse> SavedAuth() const { return client_.SavedAuth(); }
  bool HasSavedAuth() const { return SavedAuth().has_value(); }
  void SignOut() { client_.SignOut(); }
  OAuthClient& client() { return client_; }

 protected:
  AuthProviderModule(std::string name, OAuthProviderSettings settings)
      : client_(std::move(name), std::move(settings)) {}
  // The token the backend's function takes from the provider's answer.
  virtual std::string TokenOf(const TokenResponse& response) const = 0;
  // Claims the engine's slot of its kind; false when another instance holds it.
  virtual bool Claim() = 0;
  virtual void Release() = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  OAuthClient client_;
  bool claimed_ = false;
};

// Google: the backend takes the token response's access token.
class GoogleAuthModule final : public AuthProviderModule {
 public:
  explicit GoogleAuthModule(OAuthProviderSettings settings = {})
      : AuthProviderModule("Google", std::move(settings)) {}
  static GoogleAuthModule* Instance(engine::Engine& engine);

 protected:
  std::string TokenOf(const TokenResponse& response) const override {
    return response.AccessToken;
  }
  bool Claim() override;
  void Release() override;
};

// Apple: the backend takes the identity token.
class AppleAuthModule final : public AuthProviderModule {
 public:
  explicit AppleAuthModule(OAuthProviderSettings settings = {})
      : AuthProviderModule("Apple", std::move(settings)) {}
  static AppleAuthModule* Instance(engine::Engine& engine);

 protected:
  std::string TokenOf(const TokenResponse& response) const override { return response.IdToken; }
  bool Claim() override;
  void Release() override;
};

}  // namespace game
