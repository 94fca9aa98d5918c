/*
 * Follows accounts from registration through sign-in to a restart, for e-mail and for the Google
 * and Apple functions. Sign-in has three outcomes that the tests keep apart: a returning player, a
 * new player (also a 200, but with ReturningPlayer false) and a 401. That makes it the probe for
 * whether an account exists, used before and after other calls. Provider sign-ins run on tokens of
 * a built-in test issuer, which a setting can turn off.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

using AccountTest = BackendTest;

Json SignInRecord(const std::string& email, const std::string& password) {
  return {{"Email", email}, {"Password", password}};
}

TEST_F(AccountTest, RegistersSignsInAndRefusesAWrongPassword) {
  const Json registered = Register("ana@example.com", "Anabel");
  EXPECT_FALSE(registered["CredentialJwt"].get<std::string>().empty());
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(registered["Players"].size(), 1u);
  EXPECT_EQ(registered["Players"][0]["Name"], "Anabel");
  EXPECT_EQ(registered["Players"][0]["Gender"], 1);

  // The address is matched however it was typed.
  const Reply signedIn =
      Call("AuthenticateWithEmailFunction", SignInRecord("  Ana@Example.COM ", kPassword));
  ASSERT_EQ(signedIn.Status, 200) << signedIn.Raw;
  EXPECT_TRUE(signedIn.Object()["ReturningPlayer"]);
  EXPECT_FALSE(signedIn.Object()["CredentialJwt"].get<std::string>().empty());
  EXPECT_EQ(signedIn.Object()["Players"][0]["Name"], "Anabel");
  // TotalRecords sits in the envelope around the result, not in Object.
  EXPECT_EQ(signedIn.Body["TotalRecords"], 1);

  const Reply wrong =
      Call("AuthenticateWithEmailFunction", SignInRecord("ana@example.com", "not it"));
  EXPECT_EQ(wrong.Status, 401);
  EXPECT_TRUE(wrong.Failed());
  EXPECT_FALSE(wrong.Body["Message"].get<std::string>().empty());
  // A failed answer still has the Object key, with null in it.
  EXPECT_TRUE(wrong.Object().is_null());
}

TEST_F(AccountTest, AnUnknownAddressSignsInAsANewPlayer) {
  const Reply reply = Call("AuthenticateWithEmailFunction", SignInRecord("new@example.com", "x"));
  ASSERT_EQ(reply.Status, 200) << reply.Raw;
  EXPECT_FALSE(reply.Object()["ReturningPlayer"]);
  // No account means no token to hand out, yet the field is there as an empty string.
  EXPECT_EQ(reply.Object()["CredentialJwt"], "");
  EXPECT_TRUE(reply.Object()["Players"].empty());
}

TEST_F(AccountTest, KeepsNoPasswordInTheClear) {
  Register("ana@example.com", "Anabel");
  // Signing in handles the password a second time, so whatever that path writes is searched as
  // well.
  Call("AuthenticateWithEmailFunction", SignInRecord("ana@example.com", kPassword));
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
    // The files are read as raw bytes while the backend is still running, so its database and log
    // are searched as they lie on disk.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find(kPassword), std::string::npos) << entry.path();
  }
}

// One way to spoil a valid registration record, with the status it must lead to: 409 for something
// already taken, 400 for a value that is not acceptable.
struct Refusal {
  const char* what;
  std::function<void(Json&)> change;
  int status;
};

TEST_F(AccountTest, RefusesBadRegistrations) {
  // Gives the two 409 cases something to collide with. Both differ from it only in letter case, so
  // they also show that address and name are compared without regard to case.
  Register("taken@example.com", "Taken Name");
  const Refusal refusals[] = {
      {"address already registered", [](Json& r) { r["Email"] = "TAKEN@example.com"; }, 409},
      {"name taken in another case", [](Json& r) { r["CharacterName"] = "taken name"; }, 409},
      {"name with digits", [](Json& r) { r["CharacterName"] = "Ana99"; }, 400},
      {"name of two letters", [](Json& r) { r["CharacterName"] = "Al"; }, 400},
      {"spaced single letters", [](Json& r) { r["CharacterName"] = "a b c"; }, 400},
      {"double space", [](Json& r) { r["CharacterName"] = "Ana  Bel"; }, 400},
      {"no such server", [](Json& r) { r["ServerId"] = 99; }, 400},
      {"no gender", [](Json& r) { r["Gender"] = 0; }, 400},
      {"not an address", [](Json& r) { r["Email"] = "nobody"; }, 400},
      {"empty password", [](Json& r) { r["Password"] = ""; }, 400},
      {"another credential type", [](Json& r) { r["CredentialType"] = 0; }, 400},
  };
  for (const auto& refusal : refusals) {
    // Built anew for each case, so that one change never carries over into the next.
    Json record = RegisterRecord("fresh@example.com", "Fresh Name", kPassword);
    refusal.change(record);
    const Reply reply = Call("RegisterWithEmailFunction", record);
    EXPECT_EQ(reply.Status, refusal.status) << refusal.what << ": " << reply.Raw;
    EXPECT_TRUE(reply.Failed()) << refusal.what;
  }
  // None of the refused attempts left an account behind.
  const Reply fresh = Call("AuthenticateWithEmailFunction", SignInRecord("fresh@example.com", "x"));
  // The password does not matter here: an unknown address is reported as a new player whatever is
  // sent with it.
  EXPECT_FALSE(fresh.Object()["ReturningPlayer"]) << fresh.Raw;
  // The same record without a change is accepted. This shows that address and name are still free,
  // and that each refusal above came from its one changed field.
  EXPECT_EQ(Call("RegisterWithEmailFunction",
                 RegisterRecord("fresh@example.com", "Fresh Name", kPassword))
                .Status,
            200);
}

// The token takes the place of e-mail and password. The tests pass credential type 0 with the
// Google function and 1 with the Apple one.
Json ProviderRecord(const std::string& token, const std::string& name, int credentialType) {
  return {{"AccessToken", token}, {"CharacterName", name},
          {"ServerId", 1},        {"CredentialType", credentialType},
          {"Gender", 2},          {"BodyItemId", 0},
          {"BodyItemName", ""}};
}

TEST_F(AccountTest, ProviderAccountsAreKeptApartByProvider) {
  const std::string token = "test:subject-1:gina@example.com";
  const auto signIn = [&](const char* function) {
    return Call(function, {{"AccessToken", token}});
  };
  EXPECT_FALSE(signIn("AuthenticateWithGoogleFunction").Object()["ReturningPlayer"]);
  ASSERT_EQ(Call("RegisterWithGoogleFunction", ProviderRecord(token, "Gina", 0)).Status, 200);
  const Reply google = signIn("AuthenticateWithGoogleFunction");
  EXPECT_TRUE(google.Object()["ReturningPlayer"]) << google.Raw;
  EXPECT_EQ(google.Object()["Players"][0]["Name"], "Gina");
  // The very same token is unknown to the other provider, so the subject alone does not identify
  // an account.
  EXPECT_FALSE(signIn("AuthenticateWithAppleFunction").Object()["ReturningPlayer"]);
  // The name is free this time, so the conflict is over the provider account itself.
  EXPECT_EQ(Call("RegisterWithGoogleFunction", ProviderRecord(token, "Other", 0)).Status, 409);
}

TEST_F(AccountTest, RefusesTokensOfOtherIssuers) {
  // In turn: no token, one in the form of a JWT, the bare prefix, a prefix with an empty subject,
  // and a prefix in capitals, which shows that its case counts.
  for (const char* token :
       {"", "eyJhbGciOiJSUzI1NiJ9.payload.signature", "test:", "test::x", "TEST:subject:a@b.c"}) {
    for (const char* function :
         {"AuthenticateWithGoogleFunction", "AuthenticateWithAppleFunction"}) {
      const Reply reply = Call(function, {{"AccessToken", token}});
      EXPECT_EQ(reply.Status, 401) << function << " " << token << ": " << reply.Raw;
    }
    // Registration has to check the token as well, or an account could be made that sign-in would
    // refuse.
    EXPECT_EQ(Call("RegisterWithAppleFunction", ProviderRecord(token, "Tessa", 1)).Status, 401)
        << token;
  }
}

class AccountWithoutTestIssuerTest : public BackendTest {
  Json InitialSettings() const override {
    // This replaces the base settings instead of adding to them, so the low iteration count has to
    // be repeated. SetUp writes the result to disk before the first start.
    return {{"PasswordHashIterations", 1000}, {"TestIssuerEnabled", false}};
  }
};

TEST_F(AccountWithoutTestIssuerTest, RefusesEvenTestTokens) {
  // Well formed, with prefix, subject and address, so the setting is what turns it away.
  const Reply reply = Call("AuthenticateWithGoogleFunction", {{"AccessToken", "test:s:a@b.c"}});
  EXPECT_EQ(reply.Status, 401) << reply.Raw;
}

TEST_F(AccountTest, AccountsAndCodesSurviveARestart) {
  Register("ana@example.com", "Anabel");
  // Code and key are kept as copies, since the restart destroys the server they were read from.
  const std::string code = Backend().AccessCode("LoadPlayerFunction");
  const std::string key = Backend().ServerSecretKey();
  RestartBackend();
  EXPECT_EQ(Backend().AccessCode("LoadPlayerFunction"), code);
  EXPECT_EQ(Backend().ServerSecretKey(), key);
  const Reply reply =
      Call("AuthenticateWithEmailFunction", SignInRecord("ana@example.com", kPassword));
  EXPECT_TRUE(reply.Object()["ReturningPlayer"]) << reply.Raw;
}

}  // namespace
}  // namespace devbackend::testing
