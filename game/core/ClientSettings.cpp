/*
 * Turns a JSON settings text into a ClientSettings, composing each backend address from the host,
 * a function name and its access code. Load reads the whole file and leaves the checking to Parse.
 * Parse throws at the first problem, so a caller gets a complete object or none. Keys that are not
 * asked for are ignored.
 */
#include "game/core/ClientSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game {

namespace {

using Json = nlohmann::json;

struct FunctionAddress {
  // A pointer to member, so that one loop in Parse can fill a different field for each row.
  std::string ClientSettings::*field;
  // Serves both as the key under "AccessCodes" and as the path segment of the address, so the two
  // cannot drift apart.
  const char* function;
};

// Each row makes its access code mandatory. An address field without a row here would stay empty.
constexpr FunctionAddress kFunctions[] = {
    {&ClientSettings::AuthenticationWithEmailURL, "AuthenticateWithEmailFunction"},
    {&ClientSettings::RegisterWithEmailURL, "RegisterWithEmailFunction"},
    {&ClientSettings::RequestRecoveryURL, "RequestRecoveryCodeFunction"},
    {&ClientSettings::RecoveryConfirmationURL, "RecoveryConfirmationFunction"},
    {&ClientSettings::AuthenticationWithGoogleURL, "AuthenticateWithGoogleFunction"},
    {&ClientSettings::RegisterWithGoogleURL, "RegisterWithGoogleFunction"},
    {&ClientSettings::AuthenticationWithAppleURL, "AuthenticateWithAppleFunction"},
    {&ClientSettings::RegisterWithAppleURL, "RegisterWithAppleFunction"},
    {&ClientSettings::CreatePlayerURL, "CreatePlayerFunction"},
    {&ClientSettings::DeletePlayerURL, "DeletePlayerFunction"},
    {&ClientSettings::GetGuildMembersURL, "GetGuildMembersFunction"},
};

// Being noreturn, it lets callers go on after a failed check without an else. A message reads
// like: client settings client.json: 'AccessCodes.CreatePlayerFunction' is missing.
[[noreturn]] void Fail(std::string_view source, std::string_view key, std::string_view problem) {
  throw ClientSettingsError("client settings " + std::string(source) + ": '" + std::string(key) +
                            "' " + std::string(problem));
}

// Looks up `name`; `path` is only for the error text. The result refers into `object`, which must
// outlive it.
const Json& Member(const Json& object, std::string_view source, const std::string& path,
                   std::string_view name) {
  auto it = object.find(name);
  if (it == object.end()) Fail(source, path, "is missing");
  return *it;
}

std::string RequireText(const Json& object, std::string_view source, const std::string& path,
                        std::string_view name) {
  const Json& value = Member(object, source, path, name);
  // A JSON null ends here too: it counts as a wrong type, not as a missing key.
  if (!value.is_string()) Fail(source, path, "must be a string");
  std::string text = value.get<std::string>();
  if (text.empty()) Fail(source, path, "must not be empty");
  return text;
}

// Access codes go into a query: anything beyond the unreserved characters is percent-encoded.
std::string EncodeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that a byte from 0x80 up gives indexes 0 to 15 into kHex and not negative ones.
  // For '=' (0x3D) the halves are 3 and 13, so "a=b" becomes "a%3Db".
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

ClientSettings ClientSettings::Parse(std::string_view jsonText, std::string_view source) {
  // Without exceptions a syntax error yields a discarded value, which is reported below as
  // ClientSettingsError, the type callers are told to expect.
  Json root = Json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    throw ClientSettingsError("client settings " + std::string(source) + ": not valid JSON");
  }
  if (!root.is_object()) {
    throw ClientSettingsError("client settings " + std::string(source) +
                              ": the top level must be an object");
  }

  ClientSettings settings;
  std::string host = RequireText(root, source, "BackendHost", "BackendHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) {
    Fail(source, "BackendHost", "must start with http:// or https://");
  }
  settings.PublicClientKey = RequireText(root, source, "PublicClientKey", "PublicClientKey");
  settings.PublicClientPass = RequireText(root, source, "PublicClientPass", "PublicClientPass");

  const Json& codes = Member(root, source, "AccessCodes", "AccessCodes");
  if (!codes.is_object()) Fail(source, "AccessCodes", "must be an object");
  for (const FunctionAddress& f : kFunctions) {
    std::string code =
        RequireText(codes, source, std::string("AccessCodes.") + f.function, f.function);
    // With the code "a=b", the CreatePlayerFunction row yields the host followed by
    // "/api/CreatePlayerFunction?code=a%3Db".
    settings.*f.field = host + "/api/" + f.function + "?code=" + EncodeQueryValue(code);
  }
  // The section and each provider in it may be left out, which keeps the empty defaults that mean
  // "not offered". One that is present must be an object with all three keys below, so a
  // half-configured provider is an error.
  if (auto signIn = root.find("SignIn"); signIn != root.end()) {
    if (!signIn->is_object()) Fail(source, "SignIn", "must be an object");
    for (auto [name, field] : {std::pair{"Google", &ClientSettings::GoogleSignIn},
                               std::pair{"Apple", &ClientSettings::AppleSignIn}}) {
      auto provider = signIn->find(name);
      if (provider == signIn->end()) continue;
      const std::string path = std::string("SignIn.") + name;
      if (!provider->is_object()) Fail(source, path, "must be an object");
      OAuthProviderSettings& p = settings.*field;
      for (auto [key, member] : {std::pair{"AuthorizeUrl", &OAuthProviderSettings::AuthorizeUrl},
                                 std::pair{"TokenUrl", &OAuthProviderSettings::TokenUrl},
                                 std::pair{"ClientId", &OAuthProviderSettings::ClientId}})
        p.*member = RequireText(*provider, source, path + "." + key, key);
      // Left out, Scope keeps its default "openid email"; present but empty, it is refused.
      if (provider->contains("Scope"))
        p.Scope = RequireText(*provider, source, path + ".Scope", "Scope");
    }
  }
  return settings;
}

ClientSettings ClientSettings::Load(const std::filesystem::path& file) {
  // Binary mode hands the bytes to the parser without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ClientSettingsError("client settings " + file.string() + ": cannot be opened");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ClientSettingsError("client settings " + file.string() + ": cannot be read");
  // An empty file gets this far and is then refused by Parse as not valid JSON, under the file's
  // name.
  return Parse(text.str(), file.string());
}

}  // namespace game
