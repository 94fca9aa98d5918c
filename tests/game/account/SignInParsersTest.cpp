// What the sign-in reads from outside: the redirect request at the loopback listener, the token
// endpoint's answer, and the server list of the client's content.
#include <gtest/gtest.h>

#include "game/account/LoopbackListener.h"
#include "game/account/ServerList.h"
#include "game/account/TokenResponse.h"

namespace {

using game::LoopbackListener;

// A plus in the query stands for a space, so a literal plus has to arrive as %2B: "a%2Bb" gives
// "a+b" and "a+b" gives "a b". An escape without two hex digits, "%zz" or "%4", refuses the whole
// request.
TEST(LoopbackRequest, OnlyAGetOfTheCallbackWithAReadableQueryIsARedirect) {
  struct Case {
    const char* head;
    bool redirect;
    const char* code;  // the query's code when it is one
  };
  const Case cases[] = {
      {"GET /callback?code=a%2Bb&state=s HTTP/1.1\r\nHost: x\r\n\r\n", true, "a+b"},
      {"GET /callback?code=a+b HTTP/1.1\r\n\r\n", true, "a b"},
      {"GET /callback HTTP/1.1\r\n\r\n", true, ""},
      {"GET /favicon.ico HTTP/1.1\r\n\r\n", false, nullptr},
      {"POST /callback?code=a HTTP/1.1\r\n\r\n", false, nullptr},
      {"GET /callback?code=%zz HTTP/1.1\r\n\r\n", false, nullptr},
      {"GET /callback?code=%4 HTTP/1.1\r\n\r\n", false, nullptr},
      {"GET /callbackx?code=a HTTP/1.1\r\n\r\n", false, nullptr},
      {"GET\r\n\r\n", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    auto redirect = LoopbackListener::ParseRequest(c.head, "/callback");
    EXPECT_EQ(redirect.has_value(), c.redirect) << c.head;
    if (redirect && c.code) {
      // A callback with no query still counts as a redirect and its code reads as empty text, so
      // has_value() alone does not prove that a code came.
      EXPECT_EQ(redirect->query["code"], c.code) << c.head;
    }
  }
}

TEST(TokenAnswer, ATokenIsReadWithItsLifetimeAndNothingElseIsOne) {
  auto token = game::TokenResponse::Read(
      R"({"access_token":"a","id_token":"i","expires_in":3600,"token_type":"Bearer"})", 1000);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->AccessToken, "a");
  EXPECT_EQ(token->IdToken, "i");
  // The second argument is the time of reading: 1000 + 3600 = 4600.
  EXPECT_EQ(token->ExpiresAt, 4600);
  // Kept and read back, the expiry stays as it was.
  auto kept = game::TokenResponse::Read(token->ToJson(), 99999);
  ASSERT_TRUE(kept);
  // Counting the lifetime again from 99999 would give 103599, so ToJson has to keep the moment
  // itself.
  EXPECT_EQ(kept->ExpiresAt, 4600);
  for (const char* none : {"", "[]", R"({"error":"invalid_grant"})", R"({"access_token":7})",
                           R"({"access_token":"","id_token":""})"})
    EXPECT_FALSE(game::TokenResponse::Read(none, 0)) << none;
  // An ID token alone is enough. The lifetime of -5 is not added to 10, which would give 5; the
  // expiry becomes 0.
  EXPECT_EQ(game::TokenResponse::Read(R"({"id_token":"i","expires_in":-5})", 10)->ExpiresAt, 0);
}

TEST(ServerListFile, ReadsServersAndNamesWhatIsWrong) {
  auto list = game::ServerList::Parse(
      R"({"Servers":[{"Id":1,"Name":"Local","IconColor":"#FF0000"},{"Id":2,"Name":"Arena"}]})",
      "servers.json");
  ASSERT_EQ(list.Servers.size(), 2u);
  EXPECT_EQ(list.Servers[0].IconColor.r, 1.0f);
  // The second server has no IconColor, so that field may be left out, unlike Id and Name.
  EXPECT_EQ(list.Servers[1].Name, "Arena");
  struct Case {
    const char* text;
    const char* message;
  };
  // Places in the messages count from zero: Servers/1 is the second entry, blamed for repeating
  // the Id of the first.
  const Case cases[] = {
      {"[]", "server list servers.json: not a JSON object"},
      {R"({"Servers":{}})", "server list servers.json: 'Servers' must be an array"},
      {R"({"Servers":[{"Id":0,"Name":"A"}]})",
       "server list servers.json: Servers/0/Id must be a whole number from 1"},
      {R"({"Servers":[{"Id":1}]})", "server list servers.json: Servers/0/Name must be a text"},
      {R"({"Servers":[{"Id":1,"Name":"A","IconColor":"red"}]})",
       "server list servers.json: Servers/0/IconColor must be \"#RRGGBB\""},
      {R"({"Servers":[{"Id":1,"Name":"A"},{"Id":1,"Name":"B"}]})",
       "server list servers.json: Servers/1/Id repeats 1"},
  };
  for (const Case& c : cases) {
    try {
      game::ServerList::Parse(c.text, "servers.json");
      // Reached only when Parse returns, which for these texts is the failure.
      ADD_FAILURE() << "read " << c.text;
    } catch (const game::ServerListError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The path is relative, so the test needs a working directory that holds the content folder.
  EXPECT_EQ(game::ServerList::Load("content/settings/servers.json").Servers.at(0).Id, 1);
}

}  // namespace
