/*
 * Runs one provider's sign-in as a small state machine that Update advances once a frame.
 * GetTokenResponse picks the path: a good saved authorisation waits in Saved for the next Update,
 * otherwise Begin opens the listener and the browser and the stage becomes Redirect, then Token
 * once a code has arrived. Results and failures both leave through Finish, which returns to Idle
 * and runs the waiting callback. ResumePending enters the same path at Redirect with the values
 * Begin had stored, and does nothing while another sign-in is under way.
 */
#include "game/account/OAuthClient.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/http/HttpCall.h"
#include "engine/http/HttpClient.h"
#include "engine/storage/ICredentialStore.h"
#include "game/account/Pkce.h"

extern char** environ;

namespace game {

namespace {

using Json = nlohmann::json;

constexpr const char* kDonePage =
    "<!doctype html><html><body><p>Signed in. You may close this page and return to "
    "Emberveil.</p></body></html>";

// Waits for xdg-open to exit, which also reaps the child, and counts just a normal exit with
// status 0 as success. Begin blocks for that long.
bool OpenWithDesktop(const std::string& url) {
  // No shell: the address is one argument, whatever it holds.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

OAuthClient::OAuthClient(std::string name, OAuthProviderSettings settings)
    : name_(std::move(name)), settings_(std::move(settings)) {}

OAuthClient::~OAuthClient() {
  if (tokenCall_) tokenCall_->Cancel();
}

bool OAuthClient::configured() const {
  return !settings_.AuthorizeUrl.empty() && !settings_.TokenUrl.empty() &&
         !settings_.ClientId.empty();
}

int64_t OAuthClient::Now() const {
  if (now) return now();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string OAuthClient::RedirectUri() const {
  return "http://127.0.0.1:" + std::to_string(listener_.port()) + CallbackPath;
}

std::optional<TokenResponse> OAuthClient::SavedAuth() const {
  if (!store) return std::nullopt;
  const auto text = store->Read(SavedName());
  if (!text) return std::nullopt;
  return TokenResponse::Read(*text, Now());
}

void OAuthClient::SignOut() {
  if (store) store->Remove(SavedName());
}

void OAuthClient::SavePending() {
  if (!store) return;
  const Json pending = {{"state", state_},
                        {"verifier", verifier_},
                        {"port", listener_.port()},
                        {"started", startedAt_}};
  store->Write(PendingName(), pending.dump());
}

void OAuthClient::DropPending() {
  if (store) store->Remove(PendingName());
}

void OAuthClient::ResumePending() {
  if (!store || busy() || !configured()) return;
  const auto text = store->Read(PendingName());
  if (!text) return;
  const Json pending = Json::parse(*text, nullptr, false);
  const bool readable = pending.is_object() && pending.value("state", "").size() > 0 &&
                        pending.value("verifier", "").size() > 0 &&
                        pending.value("port", 0) > 0 && pending.value("port", 0) < 65536;
  // A record without a start time counts as started at 0 and is dropped as too old. One of exactly
  // 300 seconds still passes, one of 301 does not.
  if (!readable || Now() - pending.value("started", int64_t{0}) > SignInSeconds) {
    DropPending();
    return;
  }
  // The browser still sends its redirect to the old port: listen there again.
  if (!listener_.Listen(static_cast<uint16_t>(pending.value("port", 0)))) {
    DropPending();
    return;
  }
  state_ = pending.value("state", "");
  verifier_ = pending.value("verifier", "");
  startedAt_ = pending.value("started", int64_t{0});
  // No caller is attached yet. If none comes, the token of a successful sign-in is still written
  // to the store, where a later GetTokenResponse can find it.
  deadline_ = 0;
  done_ = nullptr;
  stage_ = Stage::Redirect;
  engine::Log::Info("{} sign-in: waiting again for the browser's redirect", name_);
}

void OAuthClient::GetTokenResponse(Done done) {
  // A resumed sign-in in Redirect has no done_, so one caller may still attach to it. In the other
  // running stages, or with a caller already waiting, the call is turned away.
  if (done_ || (busy() && stage_ != Stage::Redirect)) {
    if (done) done(std::nullopt, "a sign-in is already running");
    return;
  }
  done_ = std::move(done);
  if (stage_ == Stage::Redirect) return;  // a resumed sign-in: its end is this call's
  saved_ = SavedAuth();
  // An ExpiresAt of 0 is accepted without a time check. Otherwise more than 60 seconds must be
  // left: at 1000 a token ending at 1061 is used, one ending at 1060 is not.
  if (saved_ && (saved_->ExpiresAt == 0 || saved_->ExpiresAt > Now() + 60)) {
    stage_ = Stage::Saved;
    return;
  }
  if (!configured()) {
    stage_ = Stage::Saved;  // delivered as a failure at the next update
    saved_.reset();
    return;
  }
  // Begin has already cleaned up after itself. The Saved stage with an empty saved_ makes the next
  // Update report the failure, so done does not run inside this call.
  if (!Begin(0)) stage_ = Stage::Saved, saved_.reset();
}

bool OAuthClient::Begin(uint16_t port) {
  if (!listener_.Listen(port)) return false;
  verifier_ = pkce::RandomUrlSafe(48);  // 64 characters, within PKCE's 43..128
  state_ = pkce::RandomUrlSafe(24);
  if (verifier_.empty() || state_.empty()) {
    listener_.Close();
    return false;
  }
  startedAt_ = Now();
  deadline_ = 0;
  // Stored before the browser opens, so a run that ends while the page is showing can still be
  // resumed. The listener must be open by now, as its port is part of the record.
  SavePending();
  const std::string separator =
      settings_.AuthorizeUrl.find('?') == std::string::npos ? "?" : "&";
  const std::string url = settings_.AuthorizeUrl + separator + "response_type=code&client_id=" +
                          pkce::EncodeQueryValue(settings_.ClientId) +
                          "&redirect_uri=" + pkce::EncodeQueryValue(RedirectUri()) +
                          "&scope=" + pkce::EncodeQueryValue(settings_.Scope) +
                          "&state=" + pkce::EncodeQueryValue(state_) +
                          "&code_challenge=" + pkce::Challenge(verifier_) +
                          "&code_challenge_method=S256";
  stage_ = Stage::Redirect;
  const bool opened = openBrowser ? openBrowser(url) : OpenWithDesktop(url);
  if (!opened) {
    engine::Log::Error("{} sign-in: no browser could be opened", name_);
    listener_.Close();
    DropPending();
    stage_ = Stage::Idle;
    return false;
  }
  return true;
}

// Everything is reset and done_ is moved out before the callback runs, so the callback may start a
// new sign-in through GetTokenResponse at once.
void OAuthClient::Finish(std::optional<TokenResponse> token, std::string error) {
  stage_ = Stage::Idle;
  listener_.Close();
  tokenCall_.reset();
  DropPending();
  if (!error.empty()) engine::Log::Warning("{} sign-in failed: {}", name_, error);
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(token), std::move(error));
}

void OAuthClient::Update(engine::http::HttpClient& http, double realtime) {
  switch (stage_) {
    case Stage::Idle:
      return;
    case Stage::Saved:
      if (saved_) {
        Finish(saved_, "");
      } else {
        Fail(configured() ? "the sign-in could not start" : "the provider is not configured");
      }
      return;
    case Stage::Redirect: {
      // 0 marks a deadline not yet set, since Begin has no real time at hand. A first Update at
      // 12.5 gives 312.5, and a resumed sign-in gets the full span anew.
      if (deadline_ == 0) deadline_ = realtime + SignInSeconds;
      if (realtime > deadline_) return Fail("no answer from the browser in time");
      auto redirect = listener_.Poll(CallbackPath, kDonePage, realtime);
      if (!redirect) return;
      // The state is compared before the error and the code are looked at, so a foreign redirect
      // can neither fail nor finish this sign-in.
      auto& query = redirect->query;
      // Someone else's redirect (or an old one) carries another state: ignore it and wait on.
      if (query["state"] != state_) return;
      if (!query["error"].empty()) return Fail("the provider said " + query["error"]);
      if (query["code"].empty()) return Fail("the redirect carried no code");
      // Built while the listener is still open, because the port comes from it.
      const std::string redirectUri = RedirectUri();  // the one the code was issued for
      listener_.Close();
      const std::string body = "grant_type=authorization_code&code=" +
                               pkce::EncodeQueryValue(query["code"]) +
                               "&redirect_uri=" + pkce::EncodeQueryValue(redirectUri) +
                               "&client_id=" + pkce::EncodeQueryValue(settings_.ClientId) +
                               "&code_verifier=" + pkce::EncodeQueryValue(verifier_);
      engine::http::HttpClient::Request request =
          engine::http::HttpClient::Request::Post(settings_.TokenUrl, body, 30);
      request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
      request.maxAnswerBytes = 64 * 1024;
      tokenCall_ = http.Start(std::move(request));
      stage_ = Stage::Token;
      return;
    }
    case Stage::Token: {
      if (!tokenCall_ || !tokenCall_->Done()) return;
      // response points into tokenCall_, which Finish resets, so the error text and the token are
      // made as values of their own first.
      const auto& response = tokenCall_->Response();
      if (!response.Ok())
        return Fail("the token endpoint answered " + std::to_string(response.status));
      auto token = TokenResponse::Read(response.body, Now());
      if (!token) return Fail("the token endpoint's answer holds no token");
      // A failed write costs just the saved copy: the caller still gets its token.
      if (store && !store->Write(SavedName(), token->ToJson()))
        engine::Log::Warning("{} sign-in: the authorisation could not be kept", name_);
      return Finish(std::move(token), "");
    }
  }
}

}  // namespace game
