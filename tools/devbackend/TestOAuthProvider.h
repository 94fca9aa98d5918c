#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devbackend {

// A stand-in for Google's and Apple's sign-in pages, for native clients: the authorization code
// flow with PKCE (S256) and a loopback redirect. /oauth/authorize shows a form that asks for an
// e-mail address (or takes `login_hint` at once) and redirects to the client's loopback address
// with a one-use code; /oauth/token trades the code and its verifier for the test tokens that the
// Google and Apple functions accept, "test:<subject>:<email>". Only while the settings' test
// issuer is on.
class TestOAuthProvider {
 public:
  static constexpr int64_t CodeLifetimeSeconds = 300;
  static constexpr size_t MaxPendingCodes = 256;

  TestOAuthProvider(std::function<int64_t()> now, std::function<bool()> enabled)
      : now_(std::move(now)), enabled_(std::move(enabled)) {}

  void Authorize(const httplib::Request& req, httplib::Response& res);
  void Token(const httplib::Request& req, httplib::Response& res);

  // Only http on a loopback host, any port: where a native client listens for its redirect.
  static bool IsLoopbackRedirect(const std::string& uri);

 private:
  struct Grant {
    std::string clientId;
    std::string redirectUri;
    std::string challenge;
    std::string email;
    int64_t expiresAt = 0;
  };
  void DropExpired(int64_t now);

  std::function<int64_t()> now_;
  std::function<bool()> enabled_;
  std::mutex mutex_;
  std::map<std::string, Grant, std::less<>> grants_;  // by code
};

}  // namespace devbackend
