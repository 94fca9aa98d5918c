#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/account/LoopbackListener.h"
#include "game/account/TokenResponse.h"
#include "game/core/ClientSettings.h"

namespace engine::http {
class HttpCall;
class HttpClient;
}  // namespace engine::http
namespace engine::storage {
class ICredentialStore;
}

namespace game {

// The sign-in package of one provider, for a native client: the authorization code flow with
// PKCE (S256), the browser sent to the provider's page and the code taken from a redirect to a
// loopback listener, then traded at the token endpoint. The saved authorisation and a sign-in
// in progress (its state, verifier and listener port) are kept in the credential store, so that
// a sign-in the browser interrupted can be finished by the next start.
class OAuthClient {
 public:
  static constexpr double SignInSeconds = 300;  // to finish in the browser
  static constexpr const char* CallbackPath = "/callback";

  using Done = std::function<void(std::optional<TokenResponse> token, std::string error)>;

  OAuthClient(std::string name, OAuthProviderSettings settings);
  ~OAuthClient();

  // Where the secrets live; not owned. Without one nothing is saved.
  engine::storage::ICredentialStore* store = nullptr;
  // Opens the provider's page; the desktop's browser (xdg-open) unless replaced.
  std::function<bool(const std::string& url)> openBrowser;
  // Seconds since 1970 UTC; the system clock unless replaced.
  std::function<int64_t()> now;

  bool configured() const;
  // Finishes a sign-in that a previous run left waiting for its redirect, if it is recent.
  void ResumePending();
  // The saved authorisation when it is still good, else a sign-in through the browser; `done`
  // runs from a later Update, never from here. A second call while one runs fails it at once.
  void GetTokenResponse(Done done);
  std::optional<TokenResponse> SavedAuth() const;
  // Deletes the saved authorisation; nothing is revoked at the provider.
  void SignOut();
  bool busy() const { return stage_ != Stage::Idle; }

  // Once a frame: the listener and the token request.
  void Update(engine::http::HttpClient& http, double realtime);

 private:
  enum class Stage { Idle, Saved, Redirect, Token };
  void Finish(std::optional<TokenResponse> token, std::string error);
  void Fail(std::string error) { Finish(std::nullopt, std::move(error)); }
  bool Begin(uint16_t port);
  void SavePending();
  void DropPending();
  std::string SavedName() const { return name_ + "-saved-auth"; }
  std::string PendingName() const { return name_ + "-pending-sign-in"; }
  std::string RedirectUri() const;
  int64_t Now() const;

  std::string name_;
  OAuthProviderSettings settings_;
  Stage stage_ = Stage::Idle;
  Done done_;
  LoopbackListener listener_;
  std::string state_, verifier_;
  int64_t startedAt_ = 0;
  double deadline_ = 0;  // real time; set at the first Update of a sign-in
  std::string code_;
  std::shared_ptr<engine::http::HttpCall> tokenCall_;
  std::optional<TokenResponse> saved_;
};

}  // namespace game
