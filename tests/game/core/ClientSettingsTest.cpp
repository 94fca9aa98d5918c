/*
 * Checks how the client's settings are turned from JSON into ready function addresses, and how
 * broken settings are reported. Most cases start from one complete document, change a copy of it,
 * and pass the serialized text to the parser. Failures are compared by their full message, so the
 * wording, the file name and the dotted key path are all fixed here. Two cases go through the file
 * system instead: one with a path that does not exist, one with the sample settings file.
 */
#include "game/core/ClientSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace game {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so every test starts from the complete document.
class ClientSettingsFile : public testing::Test {
 protected:
  // A complete settings document; cases break one thing in it.
  Json valid_ = Json::parse(R"({
    "BackendHost": "https://backend.example/",
    "PublicClientKey": "key-1",
    "PublicClientPass": "pass-1",
    "AccessCodes": {
      "AuthenticateWithEmailFunction": "a+b/c==", "RegisterWithEmailFunction": "c2",
      "RequestRecoveryCodeFunction": "c3", "RecoveryConfirmationFunction": "c4",
      "AuthenticateWithGoogleFunction": "c5", "RegisterWithGoogleFunction": "c6",
      "AuthenticateWithAppleFunction": "c7", "RegisterWithAppleFunction": "c8",
      "CreatePlayerFunction": "c9", "DeletePlayerFunction": "c10", "GetGuildMembersFunction": "c11"
    }
  })");

  // The message of the error that parsing `text` raises, or "" when it parses.
  static std::string ErrorOf(const std::string& text) {
    // Only the settings error is caught. Any other exception type, such as one from the JSON
    // library, leaves the helper and fails the test.
    try {
      ClientSettings::Parse(text, "test.json");
    } catch (const ClientSettingsError& error) {
      return error.what();
    }
    // Every expected message in the table has text, so a broken document that parses after all
    // shows up as a mismatch.
    return "";
  }
};

// The host ends in a slash, yet the address has just one before "api". Access codes are
// percent-encoded because they go into a query: "a+b/c==" becomes "a%2Bb%2Fc%3D%3D", where a bare
// plus could be read as a space.
TEST_F(ClientSettingsFile, BuildsEachFunctionAddressFromHostAndAccessCode) {
  ClientSettings s = ClientSettings::Parse(valid_.dump(), "test.json");
  EXPECT_EQ(s.PublicClientKey, "key-1");
  EXPECT_EQ(s.PublicClientPass, "pass-1");
  EXPECT_EQ(s.AuthenticationWithEmailURL,
            "https://backend.example/api/AuthenticateWithEmailFunction?code=a%2Bb%2Fc%3D%3D");
  EXPECT_EQ(s.RequestRecoveryURL,
            "https://backend.example/api/RequestRecoveryCodeFunction?code=c3");
  EXPECT_EQ(s.RecoveryConfirmationURL,
            "https://backend.example/api/RecoveryConfirmationFunction?code=c4");
  EXPECT_EQ(s.RegisterWithAppleURL,
            "https://backend.example/api/RegisterWithAppleFunction?code=c8");
  EXPECT_EQ(s.GetGuildMembersURL, "https://backend.example/api/GetGuildMembersFunction?code=c11");
}

TEST_F(ClientSettingsFile, RefusesBrokenSettingsNamingFileAndKey) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // Works on a copy of the document, so each case has exactly one thing wrong and no change
  // reaches the next case.
  auto with = [this](auto change) {
    Json j = valid_;
    change(j);
    return j.dump();
  };
  // The first two texts are written out because they are not objects that a change could start
  // from. The sign-in cases add the SignIn section, which the complete document lacks; indexing a
  // missing key on a JSON object creates it.
  const Case cases[] = {
      {"not JSON", "{\"BackendHost\": ", "client settings test.json: not valid JSON"},
      {"not an object", "[1, 2]", "client settings test.json: the top level must be an object"},
      {"missing host", with([](Json& j) { j.erase("BackendHost"); }),
       "client settings test.json: 'BackendHost' is missing"},
      {"host not text", with([](Json& j) { j["BackendHost"] = 8080; }),
       "client settings test.json: 'BackendHost' must be a string"},
      {"host without scheme", with([](Json& j) { j["BackendHost"] = "127.0.0.1:8080"; }),
       "client settings test.json: 'BackendHost' must start with http:// or https://"},
      {"empty password", with([](Json& j) { j["PublicClientPass"] = ""; }),
       "client settings test.json: 'PublicClientPass' must not be empty"},
      {"codes not an object", with([](Json& j) { j["AccessCodes"] = "x"; }),
       "client settings test.json: 'AccessCodes' must be an object"},
      {"missing code", with([](Json& j) { j["AccessCodes"].erase("DeletePlayerFunction"); }),
       "client settings test.json: 'AccessCodes.DeletePlayerFunction' is missing"},
      {"code not text", with([](Json& j) { j["AccessCodes"]["CreatePlayerFunction"] = nullptr; }),
       "client settings test.json: 'AccessCodes.CreatePlayerFunction' must be a string"},
      {"sign-in not an object", with([](Json& j) { j["SignIn"] = 1; }),
       "client settings test.json: 'SignIn' must be an object"},
      {"provider without its token address",
       with([](Json& j) { j["SignIn"]["Apple"] = {{"AuthorizeUrl", "a"}, {"ClientId", "c"}}; }),
       "client settings test.json: 'SignIn.Apple.TokenUrl' is missing"},
  };
  // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.what;
}

TEST_F(ClientSettingsFile, MissingFileIsNamed) {
  try {
    // Expected to throw; the FAIL below is reached only if it returns.
    ClientSettings::Load("no/such/client.json");
    FAIL() << "loaded a missing file";
  } catch (const ClientSettingsError& error) {
    // The path appears in the message exactly as it was passed in.
    EXPECT_STREQ(error.what(), "client settings no/such/client.json: cannot be opened");
  }
}

TEST_F(ClientSettingsFile, SampleFileLoadsAndPointsAtTheLocalBackend) {
  // The path is relative, so the test has to run from the directory that holds "content".
  ClientSettings s = ClientSettings::Load("content/settings/client.json");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // check. The access code after "code=" is left open, so it can change without breaking the test.
  EXPECT_EQ(s.CreatePlayerURL.rfind("http://127.0.0.1:8080/api/CreatePlayerFunction?code=", 0), 0u);
  // Only the dev backend's test provider is wired.
  EXPECT_EQ(s.GoogleSignIn.AuthorizeUrl, "http://127.0.0.1:8080/oauth/authorize");
  EXPECT_EQ(s.AppleSignIn.TokenUrl, "http://127.0.0.1:8080/oauth/token");
}

// Without a SignIn section the Google provider stays empty, and configuring Google alone leaves
// Apple empty.
TEST_F(ClientSettingsFile, SignInProvidersAreOptional) {
  ClientSettings none = ClientSettings::Parse(valid_.dump(), "test.json");
  EXPECT_TRUE(none.GoogleSignIn.AuthorizeUrl.empty());
  Json j = valid_;
  j["SignIn"]["Google"] = {{"AuthorizeUrl", "a"}, {"TokenUrl", "t"}, {"ClientId", "c"}};
  ClientSettings google = ClientSettings::Parse(j.dump(), "test.json");
  EXPECT_EQ(google.GoogleSignIn.TokenUrl, "t");
  // The scope was not given above, so this is the default.
  EXPECT_EQ(google.GoogleSignIn.Scope, "openid email");
  EXPECT_TRUE(google.AppleSignIn.ClientId.empty());
}

}  // namespace
}  // namespace game
