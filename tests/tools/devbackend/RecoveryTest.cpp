/*
 * Password recovery is played through from the request for a code to signing in with the new
 * password. The code is picked up from the backend itself, by the address it was meant for, and
 * then confirmed, spoiled, left to expire or replaced. Whether a confirmation took effect is seen
 * by which password signs in afterwards.
 */
#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

class RecoveryTest : public BackendTest {
 protected:
  // The tests count on these numbers: Advance(600) reaches the end of a code's life, and loops of
  // two and three wrong tries stand just below and at the limit.
  Json InitialSettings() const override {
    return {{"PasswordHashIterations", 1000},
            {"RecoveryCodeLifetimeSeconds", 600},
            {"RecoveryCodeMaxTries", 3}};
  }

  // Expects 200 whether or not the account exists, so each use also checks that the answer gives
  // nothing away. An empty result means that no code was made for that address.
  std::string RequestCode(const std::string& emailOrName, const std::string& email) {
    const Reply reply =
        Call("RequestRecoveryCodeFunction", {{"EmailOrCharacterName", emailOrName}});
    EXPECT_EQ(reply.Status, 200) << reply.Raw;
    return Backend().LastRecoveryCode(email).value_or("");
  }
  Reply Confirm(const std::string& code, const std::string& password) {
    return Call("RecoveryConfirmationFunction",
                {{"RecoveryCode", code}, {"NewPassword", password}});
  }
  // The status is looked at first, so the object is read only from a successful answer.
  bool SignsIn(const std::string& email, const std::string& password) {
    const Reply reply =
        Call("AuthenticateWithEmailFunction", {{"Email", email}, {"Password", password}});
    return reply.Status == 200 && reply.Object()["ReturningPlayer"] == true;
  }
  // The code with its last character changed: the right selector, a wrong verifier.
  static std::string Wrong(std::string code) {
    // The result differs from the code whatever it ends in: a final "A" becomes "B", anything else
    // becomes "A". The code must not be empty, as back() needs a character.
    code.back() = code.back() == 'A' ? 'B' : 'A';
    return code;
  }
};

TEST_F(RecoveryTest, ACodeChangesThePasswordOnce) {
  Register("ana@example.com", "Anabel");
  const std::string code = RequestCode("Anabel", "ana@example.com");
  ASSERT_FALSE(code.empty());

  // Typed by hand: lower case and with blanks around.
  std::string typed = " " + code + " ";
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (auto& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const Reply confirmed = Confirm(typed, "new password");
  ASSERT_EQ(confirmed.Status, 200) << confirmed.Raw;
  EXPECT_TRUE(SignsIn("ana@example.com", "new password"));
  EXPECT_FALSE(SignsIn("ana@example.com", kPassword));

  // Spent by its first success, the code is refused, and the password set with it stays.
  EXPECT_EQ(Confirm(code, "third password").Status, 401);
  EXPECT_TRUE(SignsIn("ana@example.com", "new password"));
}

TEST_F(RecoveryTest, ACodeExpires) {
  Register("ana@example.com", "Anabel");
  const std::string code = RequestCode("ana@example.com", "ana@example.com");
  // Exactly the lifetime, not a second more: a code is already over when its 600 seconds are up.
  Advance(600);
  const Reply expired = Confirm(code, "new password");
  EXPECT_EQ(expired.Status, 401);
  EXPECT_NE(expired.Body["Message"].get<std::string>().find("expired"), std::string::npos)
      << expired.Raw;
  EXPECT_TRUE(SignsIn("ana@example.com", kPassword));
}

TEST_F(RecoveryTest, WrongTriesUseTheCodeUp) {
  Register("ana@example.com", "Anabel");
  Register("bea@example.com", "Beatrice");

  // One try short of the limit, the right code still works...
  const std::string ana = RequestCode("Anabel", "ana@example.com");
  // Two wrong tries of three allowed leave one, which the right code then uses.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Confirm(Wrong(ana), "new password").Status, 401);
  EXPECT_EQ(Confirm(ana, "new password").Status, 200);

  // ...at the limit it no longer does.
  const std::string bea = RequestCode("Beatrice", "bea@example.com");
  // The third wrong try uses the code up, so the right one, coming fourth, gets the same 401 and
  // the old password stays valid.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Confirm(Wrong(bea), "new password").Status, 401);
  EXPECT_EQ(Confirm(bea, "new password").Status, 401);
  EXPECT_TRUE(SignsIn("bea@example.com", kPassword));
}

TEST_F(RecoveryTest, ANewRequestReplacesTheOldCode) {
  Register("ana@example.com", "Anabel");
  const std::string first = RequestCode("Anabel", "ana@example.com");
  const std::string second = RequestCode("Anabel", "ana@example.com");
  EXPECT_NE(first, second);
  // The first code is refused although its time is not up and no try was spent on it.
  EXPECT_EQ(Confirm(first, "new password").Status, 401);
  EXPECT_EQ(Confirm(second, "new password").Status, 200);
}

TEST_F(RecoveryTest, UnknownAccountsGetTheSameAnswerAndNoCode) {
  // Signed up through Google, this account has no password, which makes it the second case below.
  Call("RegisterWithGoogleFunction", {{"AccessToken", "test:g1:gina@example.com"},
                                      {"CharacterName", "Gina"},
                                      {"ServerId", 1},
                                      {"CredentialType", 0},
                                      {"Gender", 2},
                                      {"BodyItemId", 0},
                                      {"BodyItemName", ""}});
  // Nobody by that name, and an account with no password to recover.
  EXPECT_EQ(RequestCode("nobody@example.com", "nobody@example.com"), "");
  EXPECT_EQ(RequestCode("Gina", "gina@example.com"), "");
  EXPECT_EQ(Confirm("", "new password").Status, 401);
  EXPECT_EQ(Confirm("ABCDEF-GHJKMNPQRS", "new password").Status, 401);
}

}  // namespace
}  // namespace devbackend::testing
