/*
 * Plays the part of an OAuth sign-in service for tests, using the authorization code flow with
 * PKCE. Authorize checks the request, asks for an e-mail address if none was given, stores a grant
 * under a random code and redirects to the client's loopback listener. Token takes that grant out
 * again, checks that client, redirect address and code verifier belong to it, and answers with a
 * token built from the address. The pending grants are shared by the request threads and guarded
 * by one mutex, and both steps refuse to work while the provider is switched off.
 */
#include "tools/devbackend/TestOAuthProvider.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Names.h"

namespace devbackend {

namespace {

using Json = nlohmann::json;

// Works in one pass over the input, so the ampersand of a replacement is not escaped a second
// time. Both quote characters are covered because values end up inside quoted attributes.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The body goes into the page unchanged, so a caller must pass request values through Escape
// first.
void Page(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>Test sign-in</title>"
                  "</head><body>" + body + "</body></html>",
                  "text/html; charset=utf-8");
}

void TokenError(httplib::Response& res, int status, const char* error, const std::string& why) {
  res.status = status;
  res.set_content(Json{{"error", error}, {"error_description", why}}.dump(), "application/json");
}

// A missing parameter and an empty one look the same to the callers, which lets one check cover
// both.
std::string Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

bool ValidChallenge(const std::string& challenge) {
  // A SHA-256 digest of 32 bytes gives 43 characters in base64url without padding, the shortest
  // length accepted.
  if (challenge.size() < 43 || challenge.size() > 128) return false;
  for (unsigned char c : challenge)
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') return false;
  return true;
}

}  // namespace

bool TestOAuthProvider::IsLoopbackRedirect(const std::string& uri) {
  for (const char* host : {"http://127.0.0.1:", "http://localhost:", "http://[::1]:"}) {
    const std::string prefix = host;
    if (uri.rfind(prefix, 0) != 0) continue;
    // After the prefix, "8080/cb" has four digits and then a slash and passes. "8080x" fails on
    // the x, "123456/" has too many digits, and a missing port is refused as well.
    size_t i = prefix.size(), digits = 0;
    while (i < uri.size() && std::isdigit(static_cast<unsigned char>(uri[i]))) ++i, ++digits;
    // A port, then a path or nothing: "http://127.0.0.1:80@evil/" is not loopback.
    if (digits == 0 || digits > 5) return false;
    return i == uri.size() || uri[i] == '/';
  }
  return false;
}

// The caller must hold mutex_. A grant whose expiry equals now is dropped too.
void TestOAuthProvider::DropExpired(int64_t now) {
  for (auto it = grants_.begin(); it != grants_.end();) {
    if (it->second.expiresAt <= now)
      it = grants_.erase(it);
    else
      ++it;
  }
}

void TestOAuthProvider::Authorize(const httplib::Request& req, httplib::Response& res) {
  if (!enabled_()) return Page(res, 403, "<p>The test sign-in is switched off.</p>");
  const std::string redirect = Param(req, "redirect_uri");
  const std::string clientId = Param(req, "client_id");
  const std::string challenge = Param(req, "code_challenge");
  const std::string state = Param(req, "state");
  // Nothing is sent to an address that is not the client's own listener.
  if (!IsLoopbackRedirect(redirect))
    return Page(res, 400, "<p>redirect_uri must be a loopback http address.</p>");
  if (Param(req, "response_type") != "code" || clientId.empty() ||
      Param(req, "code_challenge_method") != "S256" || !ValidChallenge(challenge))
    return Page(res, 400,
                "<p>Send response_type=code, client_id and a S256 code_challenge.</p>");

  const std::string email = NormalizeEmail(Param(req, "login_hint"));
  if (email.empty() || email.find('@') == std::string::npos) {
    std::string hidden;
    // The form sends the other parameters back as they came, so the second request passes the same
    // checks and differs only in its login_hint.
    for (const auto& [key, value] : req.params)
      if (key != "login_hint")
        hidden += "<input type=\"hidden\" name=\"" + Escape(key) + "\" value=\"" + Escape(value) +
                  "\">";
    return Page(res, 200,
                "<h1>Test sign-in</h1><form method=\"get\" action=\"/oauth/authorize\">" + hidden +
                    "<label>E-mail <input name=\"login_hint\" type=\"email\"></label>"
                    "<button type=\"submit\">Sign in</button></form>");
  }

  const std::string code = RandomToken();
  {
    std::lock_guard lock(mutex_);
    // One reading of the clock serves both the clean-up and the new expiry. Expired grants go
    // first, so they do not count towards the limit.
    const int64_t now = now_();
    DropExpired(now);
    if (grants_.size() >= MaxPendingCodes)
      return Page(res, 503, "<p>Too many sign-ins are waiting; try again shortly.</p>");
    grants_[code] = {clientId, redirect, challenge, email, now + CodeLifetimeSeconds};
  }
  // A redirect address that already has a query gets its parameters added with an ampersand:
  // "/cb?x=1" becomes "/cb?x=1&code=...".
  std::string target = redirect + (redirect.find('?') == std::string::npos ? "?" : "&");
  target += "code=" + code;
  // The state comes from the client and may hold any character, so it is encoded to stay a single
  // parameter.
  if (!state.empty()) target += "&state=" + httplib::detail::encode_query_param(state);
  res.set_redirect(target, 302);
}

void TestOAuthProvider::Token(const httplib::Request& req, httplib::Response& res) {
  if (!enabled_()) return TokenError(res, 403, "access_denied", "the test sign-in is off");
  if (Param(req, "grant_type") != "authorization_code")
    return TokenError(res, 400, "unsupported_grant_type", "only authorization_code");
  // The grant is copied out under the lock, so the checks below can run without holding up other
  // sign-ins.
  Grant grant;
  {
    std::lock_guard lock(mutex_);
    DropExpired(now_());
    auto found = grants_.find(Param(req, "code"));
    if (found == grants_.end())
      return TokenError(res, 400, "invalid_grant", "unknown, used or expired code");
    grant = found->second;
    grants_.erase(found);  // one use, whatever comes next
  }
  // The redirect address must be the same text as in the first step, port and path included.
  if (grant.clientId != Param(req, "client_id") || grant.redirectUri != Param(req, "redirect_uri"))
    return TokenError(res, 400, "invalid_grant", "the code was issued to another client");
  if (!ConstantTimeEquals(S256Challenge(Param(req, "code_verifier")), grant.challenge))
    return TokenError(res, 400, "invalid_grant", "the code verifier does not match");
  // The middle part depends on the address alone, so signing in again with the same e-mail gives
  // the same subject. For an address of 10 characters the token has 9 + 16 + 1 + 10 = 36.
  const std::string token = "test:sub-" + Sha256Hex(grant.email).substr(0, 16) + ":" + grant.email;
  res.set_content(Json{{"access_token", token},
                       {"id_token", token},
                       {"token_type", "Bearer"},
                       {"expires_in", 3600}}
                      .dump(),
                  "application/json");
}

}  // namespace devbackend
