/*
 * Checks whom the backend answers and what a refusal leaves behind. Two barriers are tried apart:
 * the access code that belongs to a function's address, and the secret key that server functions
 * want on top of it. Call sends the right code by itself, so a test that wants a refusal over the
 * code builds the path by hand and uses Post. Where a refused call might have changed something, a
 * later sign-in or load reads the state back. The remaining tests cover malformed bodies, unknown
 * addresses and a settings file that cannot be used.
 */
#include <filesystem>
#include <fstream>

#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

using AccessTest = BackendTest;

TEST_F(AccessTest, EveryFunctionRefusesAMissingOrForeignAccessCode) {
  // A real code of the same backend, so the refusals below show that a code opens its own function
  // and not the others.
  const std::string foreign = Backend().AccessCode("RegisterWithEmailFunction");
  for (const auto& name : Backend().FunctionNames()) {
    const std::string path = "/api/" + name;
    const Reply missing = Post(path, "{}");
    EXPECT_EQ(missing.Status, 401) << name << ": " << missing.Raw;
    EXPECT_TRUE(missing.Failed()) << name;
    // For this function the borrowed code is the right one, so the second half does not apply to
    // it.
    if (name == "RegisterWithEmailFunction") continue;
    const Reply wrong = Post(path + "?code=" + foreign, "{}");
    EXPECT_EQ(wrong.Status, 401) << name << ": " << wrong.Raw;
    // Refused calls are counted too: one without a code and one with the wrong code make 2.
    EXPECT_EQ(Backend().CallCount(name), 2) << name;
  }
}

// The database and its write-ahead companions hold password and token hashes and the server key.
TEST_F(AccessTest, EveryFileOfTheDataFolderIsOwnerOnly) {
  Register("ana@example.com", "Anabel");
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(DataFolder())) {
    const fs::perms mode = entry.status().permissions();
    // Mode 0600 leaves nothing under this mask, while 0640 would leave the group's read bit and
    // fail.
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << entry.path();
    ++files;
  }
  // An empty folder would pass the loop without a single check, so the count is part of the test.
  EXPECT_GE(files, 3);  // settings, database, write-ahead log at least
}

TEST_F(AccessTest, RefusedCallsChangeNothing) {
  // The record is valid and the bare path carries no code, which leaves the code as the reason to
  // refuse.
  Post("/api/RegisterWithEmailFunction",
       RegisterRecord("ana@example.com", "Anabel", kPassword).dump());
  const Reply signIn = Call("AuthenticateWithEmailFunction",
                            {{"Email", "ana@example.com"}, {"Password", kPassword}});
  // Had the registration gone through, this address and password would sign in as a returning
  // player.
  EXPECT_FALSE(signIn.Object()["ReturningPlayer"]) << signIn.Raw;
}

TEST_F(AccessTest, ServerFunctionsRefuseCallersWithoutTheSecretKey) {
  const std::string token = TokenOf(Register("ana@example.com", "Anabel"));
  // With the function's own code but no key, as a client that had learnt the code would call.
  for (const auto& name : Backend().FunctionNames()) {
    if (!Backend().IsServerFunction(name)) continue;
    const std::string path = "/api/" + name + "?code=" + Backend().AccessCode(name);
    Json body = {{"Jwt", token}, {"ServerSecretKey", "guessed"}};
    if (name == "SavePlayerFunction") {
      // The save gets its whole record, so that a 401 cannot be mistaken for a complaint about
      // absent fields. SaveRecord fills in the real key, which therefore has to be overwritten.
      body = SaveRecord(token);
      body["ServerSecretKey"] = "";
    }
    if (name == "SetPlayerMuteEndDateFunction") body["MuteEndDate"] = "2030-01-01 00:00:00";
    if (name == "SetPlayerBanFunction") {
      body.update(
          {{"PlayerName", "Anabel"}, {"BanReason", "x"}, {"BanUntil", "2030-01-01 00:00:00"}});
    }
    const Reply reply = Post(path, body.dump());
    EXPECT_EQ(reply.Status, 401) << name << ": " << reply.Raw;
    // The path already has a query, hence the ampersand. The function's own access code is offered
    // as the key and must not pass for it.
    const Reply wrongKey = Post(path + "&key=" + Backend().AccessCode(name), body.dump());
    EXPECT_EQ(wrongKey.Status, 401) << name << ": " << wrongKey.Raw;
  }
  // The refused save and mute left the character as it was, token included.
  const Reply loaded = Call("LoadPlayerFunction", {{"Jwt", token}});
  ASSERT_EQ(loaded.Status, 200) << loaded.Raw;
  // SaveRecord carries level 27, so a 1 means the save was not applied. An accepted save would
  // also have replaced the token used for this load.
  EXPECT_EQ(loaded.Object()["Player"]["Level"], 1);
  EXPECT_EQ(loaded.Object()["Player"]["MuteEndDate"], "0001-01-01T00:00:00Z");
}

TEST_F(AccessTest, ClientAnswersNeverCarryTheSecretKey) {
  const std::string key = Backend().ServerSecretKey();
  std::vector<Reply> answers;
  answers.push_back(
      Call("RegisterWithEmailFunction", RegisterRecord("ana@example.com", "Anabel", kPassword)));
  // A copy, because a reference into the vector would dangle once a later push_back moves its
  // elements.
  const Json account = answers.back().Object();
  answers.push_back(Call("AuthenticateWithEmailFunction",
                         {{"Email", "ana@example.com"}, {"Password", kPassword}}));
  answers.push_back(Call("CreatePlayerFunction", {{"Jwt", account["CredentialJwt"]},
                                                  {"CharacterName", "Second Hero"},
                                                  {"ServerId", 1},
                                                  {"Gender", 1},
                                                  {"BodyItemId", 0},
                                                  {"BodyItemName", ""}}));
  // The last answer is the creation just above, where index 1 is the new character. The first
  // character has to stay, as the guild calls and the final load use its token.
  answers.push_back(Call("DeletePlayerFunction", {{"Jwt", TokenOf(answers.back().Object(), 1)}}));
  answers.push_back(Call("RegisterWithGoogleFunction", {{"AccessToken", "test:g1:g@example.com"},
                                                        {"CharacterName", "Gina"},
                                                        {"ServerId", 1},
                                                        {"CredentialType", 0},
                                                        {"Gender", 2},
                                                        {"BodyItemId", 0},
                                                        {"BodyItemName", ""}}));
  answers.push_back(
      Call("AuthenticateWithGoogleFunction", {{"AccessToken", "test:g1:g@example.com"}}));
  const Reply guild = Call("CreateGuildFunction", {{"Jwt", TokenOf(account)}, {"Name", "Embers"}});
  answers.push_back(Call("GetGuildMembersFunction",
                         {{"Jwt", TokenOf(account)}, {"GuildId", guild.Object()["GuildId"]}}));
  answers.push_back(Call("RequestRecoveryCodeFunction", {{"EmailOrCharacterName", "Anabel"}}));
  // An unknown address is answered with 200 as a new player, so this sign-in fits the loop below
  // as well.
  answers.push_back(Call("AuthenticateWithEmailFunction", {{"Email", "x"}, {"Password", "y"}}));
  for (const auto& answer : answers) {
    EXPECT_EQ(answer.Status, 200) << answer.Raw;
    // Searching the raw text finds the key under whatever field name or depth it might appear.
    EXPECT_EQ(answer.Raw.find(key), std::string::npos) << answer.Raw;
  }
  // The game server does get it, with the loaded character.
  const Reply loaded = Call("LoadPlayerFunction", {{"Jwt", TokenOf(account)}});
  EXPECT_NE(loaded.Raw.find(key), std::string::npos);
}

TEST_F(AccessTest, MalformedBodiesGetAClearError) {
  struct Case {
    const char* body;
    const char* mentions;
  };
  // The first two do not parse, the next two parse but are no objects, and the last two are
  // objects with a field absent or of the wrong type.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"Email\": \"a@b.c\",", "not valid JSON"},
      {"[1, 2]", "JSON object"},
      {"\"text\"", "JSON object"},
      {R"({"Email": "a@b.c"})", "'Password' is missing"},
      {R"({"Email": 5, "Password": "x"})", "'Email' must be a text"},
  };
  for (const auto& c : cases) {
    // Call takes parsed JSON and could not send broken text, so the body goes out raw, to the
    // address with the right code.
    const Reply reply = Post(Target("AuthenticateWithEmailFunction"), c.body);
    EXPECT_EQ(reply.Status, 400) << c.body;
    EXPECT_TRUE(reply.Failed()) << c.body;
    EXPECT_NE(reply.Body["Message"].get<std::string>().find(c.mentions), std::string::npos)
        << c.body << " -> " << reply.Raw;
  }
  // Here the body is the value of ServerId alone. 2147483648 is one above the largest 32-bit
  // integer, 2147483647, and true must not count as 1.
  const Case numbers[] = {
      {R"("one")", "'ServerId' must be a 32-bit integer"},
      {"1.5", "'ServerId' must be a 32-bit integer"},
      {"2147483648", "'ServerId' must be a 32-bit integer"},
      {"true", "'ServerId' must be a 32-bit integer"},
  };
  for (const auto& c : numbers) {
    Json record = RegisterRecord("ana@example.com", "Anabel", kPassword);
    record["ServerId"] = Json::parse(c.body);
    const Reply reply = Call("RegisterWithEmailFunction", record);
    EXPECT_EQ(reply.Status, 400) << c.body;
    EXPECT_NE(reply.Body["Message"].get<std::string>().find(c.mentions), std::string::npos)
        << c.body << " -> " << reply.Raw;
  }
  // Still serving.
  Register("ana@example.com", "Anabel");
}

TEST_F(AccessTest, UnknownAddressesAnswerWithAnEnvelope) {
  // The second request names a real function with its right code but uses GET, and gets the same
  // 404 as a path that does not exist.
  for (const Reply& reply : {Post("/api/NoSuchFunction?code=x", "{}"),
                             Get(Target("LoadPlayerFunction")), Get("/nothing/here")}) {
    EXPECT_EQ(reply.Status, 404) << reply.Raw;
    EXPECT_TRUE(reply.Failed()) << reply.Raw;
  }
}

TEST_F(AccessTest, ABrokenSettingsFileStopsTheStartWithItsName) {
  Backend().Stop();
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // restart reads it. The text is valid JSON; it is the shape of AccessCodes that is wrong.
  std::ofstream(DataFolder() / "devbackend-settings.json") << R"({"AccessCodes": [1]})";
  try {
    RestartBackend();
    FAIL() << "started with a broken settings file";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("devbackend-settings.json"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace devbackend::testing
