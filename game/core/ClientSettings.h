#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A client settings file that is missing, unreadable or lacks a setting. The message names the
// file and the key.
class ClientSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a sign-in provider's pages are, for the authorization code flow of a native client.
// Empty: the provider is not offered.
struct OAuthProviderSettings {
  std::string AuthorizeUrl;
  std::string TokenUrl;
  std::string ClientId;
  std::string Scope = "openid email";
};

// Deployment settings of a client build: backend addresses with their access codes and the
// authenticator's credentials. They come from a file so that no secret is compiled in.
struct ClientSettings {
  // User name and password given to the connection authenticator.
  std::string PublicClientKey;
  std::string PublicClientPass;

  // Backend function addresses, each "<host>/api/<Function>Function?code=<access code>".
  std::string AuthenticationWithEmailURL;
  std::string RegisterWithEmailURL;
  std::string RequestRecoveryURL;
  std::string RecoveryConfirmationURL;
  std::string AuthenticationWithGoogleURL;
  std::string RegisterWithGoogleURL;
  std::string AuthenticationWithAppleURL;
  std::string RegisterWithAppleURL;
  std::string CreatePlayerURL;
  std::string DeletePlayerURL;
  std::string GetGuildMembersURL;

  // Optional "SignIn": {"Google": {...}, "Apple": {...}} with AuthorizeUrl, TokenUrl, ClientId
  // and Scope each.
  OAuthProviderSettings GoogleSignIn;
  OAuthProviderSettings AppleSignIn;

  // Both throw ClientSettingsError; `source` names the text's origin in the messages.
  static ClientSettings Load(const std::filesystem::path& file);
  static ClientSettings Parse(std::string_view jsonText, std::string_view source);
};

}  // namespace game
