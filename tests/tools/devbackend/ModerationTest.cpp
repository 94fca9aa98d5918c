/*
 * Mutes and bans are set through the backend's calls and read back from the loaded character and
 * from the sign-in answer. Each test starts with a game master and an ordinary character. Bans are
 * judged against the backend's clock, so the dates used here only make sense relative to the time
 * it stands at, which a test can move forward.
 */
#include "tests/tools/devbackend/BackendFixture.h"

namespace devbackend::testing {
namespace {

class ModerationTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    master_ = TokenOf(Register("gm@example.com", "Game Master"));
    // The type is set on the backend directly, after registration, as the character must exist by
    // then.
    Backend().SetPlayerType("Game Master", 2);
    victim_ = TokenOf(Register("vic@example.com", "Victim"));
  }
  // The date goes out as given, unparsed, so that a test can also send text that is no date.
  Reply Ban(const std::string& actor, const std::string& name, const std::string& until) {
    return Call("SetPlayerBanFunction", {{"Jwt", actor},
                                         {"ServerSecretKey", Backend().ServerSecretKey()},
                                         {"PlayerName", name},
                                         {"BanReason", "spam"},
                                         {"BanUntil", until}});
  }
  Json Player(const std::string& token) {
    const Reply loaded = Call("LoadPlayerFunction", {{"Jwt", token}});
    EXPECT_EQ(loaded.Status, 200) << loaded.Raw;
    return loaded.Object()["Player"];
  }
  // Reads the flag from a sign-in with the right password: a banned account still gets an answer
  // with an object.
  bool AccountBanned(const std::string& email) {
    return Call("AuthenticateWithEmailFunction", {{"Email", email}, {"Password", kPassword}})
        .Object()["Banned"];
  }

  std::string master_;
  std::string victim_;
};

TEST_F(ModerationTest, AMuteIsStoredOnTheCharacterTheTokenNames) {
  const Reply muted =
      Call("SetPlayerMuteEndDateFunction", {{"Jwt", victim_},
                                            {"ServerSecretKey", Backend().ServerSecretKey()},
                                            {"MuteEndDate", "2025-06-15 15:21:40"}});
  ASSERT_EQ(muted.Status, 200) << muted.Raw;
  // Sent with a blank between date and time, it comes back with "T" and "Z". The character not
  // muted holds the first day of year 1 instead of an empty value.
  EXPECT_EQ(Player(victim_)["MuteEndDate"], "2025-06-15T15:21:40Z");
  EXPECT_EQ(Player(master_)["MuteEndDate"], "0001-01-01T00:00:00Z");

  // Well formed, but February has no 30th: the calendar is checked, not just the pattern.
  const Reply bad =
      Call("SetPlayerMuteEndDateFunction", {{"Jwt", victim_},
                                            {"ServerSecretKey", Backend().ServerSecretKey()},
                                            {"MuteEndDate", "2025-02-30 00:00:00"}});
  EXPECT_EQ(bad.Status, 400) << bad.Raw;
}

TEST_F(ModerationTest, AGameMasterBansUntilTheDateAndCanLiftTheBan) {
  ASSERT_EQ(Ban(master_, "victim", "2025-06-22 15:06:40").Status, 200);
  const Json banned = Player(victim_);
  EXPECT_TRUE(banned["Banned"]);
  EXPECT_EQ(banned["BanReason"], "spam");
  EXPECT_EQ(banned["BanUntil"], "2025-06-22T15:06:40Z");
  EXPECT_TRUE(AccountBanned("vic@example.com"));
  EXPECT_FALSE(AccountBanned("gm@example.com"));

  // An unban is a ban that ended in the past.
  ASSERT_EQ(Ban(master_, "Victim", "2025-06-15 15:06:39").Status, 200);
  EXPECT_FALSE(Player(victim_)["Banned"]);
}

TEST_F(ModerationTest, ABanEndsWithTime) {
  ASSERT_EQ(Ban(master_, "Victim", "2025-06-16 00:00:00").Status, 200);
  EXPECT_TRUE(Player(victim_)["Banned"]);
  // The ban above holds only while the clock is before midnight of the 16th. A day's advance takes
  // any time on the 15th past it, and the ban lapses without another call.
  Advance(24 * 3600);
  EXPECT_FALSE(Player(victim_)["Banned"]);
  EXPECT_FALSE(AccountBanned("vic@example.com"));
}

TEST_F(ModerationTest, OnlyAGameMasterBansAndOnlyKnownCharacters) {
  Backend().SetPlayerType("Game Master", 1);  // a tutor
  EXPECT_EQ(Ban(master_, "Victim", "2030-01-01 00:00:00").Status, 403);
  EXPECT_EQ(Ban(victim_, "Game Master", "2030-01-01 00:00:00").Status, 403);
  // Type 3 may ban as well: the answers below are about the name (404) and the date (400), no
  // longer about the right to ban (403).
  Backend().SetPlayerType("Game Master", 3);
  EXPECT_EQ(Ban(master_, "Nobody Here", "2030-01-01 00:00:00").Status, 404);
  EXPECT_EQ(Ban(master_, "Victim", "soon").Status, 400);
  EXPECT_FALSE(Player(victim_)["Banned"]);
}

}  // namespace
}  // namespace devbackend::testing
