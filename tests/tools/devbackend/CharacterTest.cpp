/*
 * Takes characters through creation, saving, loading and deletion, and pins down which token opens
 * what. An account token creates characters; a character's own token loads, saves and deletes it.
 * A successful save answers with a new token and makes the old one stale, so each test has to
 * carry the latest one forward, while loading and refused saves leave the token as it is. Most
 * checks compare a load with what SaveRecord sent, or with the starting values when nothing should
 * have been stored.
 */
#include <regex>

#include "tests/tools/devbackend/BackendFixture.h"
#include "tools/devbackend/RecordSchema.h"

namespace devbackend::testing {
namespace {

class CharacterTest : public BackendTest {
 protected:
  // Takes the account's token, CredentialJwt, and not that of a character.
  Json CreateRecord(const std::string& credentialToken, const std::string& name) {
    return {{"Jwt", credentialToken}, {"CharacterName", name}, {"ServerId", 1}, {"Gender", 2},
            {"BodyItemId", 0},        {"BodyItemName", ""}};
  }
  Reply Load(const std::string& token) { return Call("LoadPlayerFunction", {{"Jwt", token}}); }
};

TEST_F(CharacterTest, CreatesListsAndDeletesCharacters) {
  const Json account = Register("ana@example.com", "Anabel");
  const std::string credential = account["CredentialJwt"];

  const Reply created = Call("CreatePlayerFunction", CreateRecord(credential, "Second Hero"));
  ASSERT_EQ(created.Status, 200) << created.Raw;
  // Creation answers with the whole character list, the new one last, so index 1 below is the
  // second character.
  ASSERT_EQ(created.Object()["Players"].size(), 2u);
  EXPECT_EQ(created.Object()["Players"][0]["Name"], "Anabel");
  EXPECT_EQ(created.Object()["Players"][1]["Name"], "Second Hero");
  EXPECT_EQ(created.Object()["Players"][1]["ServerName"], "Local");

  const Reply deleted = Call("DeletePlayerFunction", {{"Jwt", TokenOf(created.Object(), 1)}});
  ASSERT_EQ(deleted.Status, 200) << deleted.Raw;
  ASSERT_EQ(deleted.Object()["Players"].size(), 1u);
  EXPECT_EQ(deleted.Object()["Players"][0]["Name"], "Anabel");
  // The token was valid until the deletion, so the 401 shows that it went with its character.
  EXPECT_EQ(Load(TokenOf(created.Object(), 1)).Status, 401);

  // The name is free again; a player token is no account token.
  EXPECT_EQ(Call("CreatePlayerFunction", CreateRecord(credential, "Second Hero")).Status, 200);
  // Anabel still exists and her token is good for loading, so it is the kind of token that is
  // refused here.
  EXPECT_EQ(Call("CreatePlayerFunction", CreateRecord(TokenOf(account), "Third")).Status, 401);
}

TEST_F(CharacterTest, ANewCharacterLoadsWithItsStartingValues) {
  const std::string token = TokenOf(Register("ana@example.com", "Anabel"));
  const Reply loaded = Load(token);
  ASSERT_EQ(loaded.Status, 200) << loaded.Raw;
  // A reference into the reply, which therefore has to outlive it.
  const Json& player = loaded.Object()["Player"];
  // Loading does not rotate the token; only a save does.
  EXPECT_EQ(player["Jwt"], token);
  EXPECT_EQ(player["Name"], "Anabel");
  EXPECT_EQ(player["Level"], 1);
  EXPECT_EQ(player["PlayerClassId"], 1);
  EXPECT_EQ(player["ServerSecretKey"], Backend().ServerSecretKey());
  EXPECT_EQ(player["PremiumEndDate"], "0001-01-01T00:00:00Z");
  EXPECT_FALSE(player["Banned"]);
  for (const char* list : {"Inventory", "Storage", "Attributes", "Chests", "Quests", "Hunts",
                           "Sigils", "Wardrobe", "Kills", "Titles", "VipList"}) {
    // Both halves are needed, because empty() is also true for a null value and the lists must
    // come as arrays.
    EXPECT_TRUE(loaded.Object()[list].is_array() && loaded.Object()[list].empty()) << list;
  }
}

TEST_F(CharacterTest, ASaveRotatesTheTokenAndTheStaleOneIsRefused) {
  const std::string first = TokenOf(Register("ana@example.com", "Anabel"));
  const Reply saved = Call("SavePlayerFunction", SaveRecord(first));
  ASSERT_EQ(saved.Status, 200) << saved.Raw;
  const std::string second = saved.Object()["Jwt"];
  EXPECT_NE(second, first);

  for (const char* function : {"LoadPlayerFunction", "SavePlayerFunction"}) {
    // Each function gets a body it would otherwise accept, with the real server key in the save,
    // so the old token is the reason for the refusal.
    const Json body =
        std::string(function) == "LoadPlayerFunction" ? Json{{"Jwt", first}} : SaveRecord(first);
    const Reply stale = Call(function, body);
    EXPECT_EQ(stale.Status, 401) << function << ": " << stale.Raw;
    // The wording matters, because a token that never existed is answered with 401 as well.
    EXPECT_NE(stale.Body["Message"].get<std::string>().find("stale"), std::string::npos);
  }
  EXPECT_EQ(Load(second).Status, 200);
  EXPECT_EQ(Load("made-up-token").Status, 401);
}

TEST_F(CharacterTest, ASavedCharacterLoadsAsItWasSaved) {
  const std::string token = TokenOf(Register("ana@example.com", "Anabel"));
  const std::string next = Call("SavePlayerFunction", SaveRecord(token)).Object()["Jwt"];
  // The clock moves between save and load, and TotalOfflineSeconds below has to show exactly this
  // hour.
  Advance(3600);
  const Reply loaded = Load(next);
  ASSERT_EQ(loaded.Status, 200) << loaded.Raw;
  const Json& o = loaded.Object();
  const Json& p = o["Player"];
  EXPECT_EQ(p["Name"], "Anabel");  // the save's name does not rename the character
  EXPECT_EQ(p["Level"], 27);
  // Above 4,294,967,295, so a 32-bit field anywhere on the way would show up here.
  EXPECT_EQ(p["Experience"], 5'000'000'000LL);
  EXPECT_EQ(p["PlayerClassId"], 3);
  EXPECT_EQ(p["InventoryCapacity"], 40);
  EXPECT_EQ(p["StorageCapacity"], 30);
  EXPECT_EQ(p["OfflineTrainingMinutes"], 25);
  EXPECT_EQ(p["TotalOfflineSeconds"], 3600);
  EXPECT_EQ(p["RespawnSpot"], "harbour_spot");
  // Saved as "2025-07-01 12:00:00" and returned in ISO form with T and Z, whereas KillTime further
  // down comes back as it was written.
  EXPECT_EQ(p["PremiumEndDate"], "2025-07-01T12:00:00Z");
  EXPECT_FALSE(p["Alive"]);
  // 12.5 and -3.25 have exact binary forms, so plain equality holds after the trip through text
  // and database.
  EXPECT_EQ(p["PosX"], 12.5);
  EXPECT_EQ(p["PosY"], -3.25);
  EXPECT_EQ(p["Health"], 310);
  EXPECT_EQ(p["FoodTime"], 600);
  EXPECT_EQ(p["OutfitId"], 5);
  // The save nests the colours under Outfit; the load flattens them into Player with an Outfit
  // prefix.
  EXPECT_EQ(p["OutfitHairColor"], "#5C3916");
  EXPECT_EQ(p["OutfitFeetColor"], "#654321");
  EXPECT_EQ(p["SkullStatus"], 1);
  EXPECT_EQ(p["WhiteSkullTimer"], 60);
  EXPECT_EQ(p["GuildKills"], 4);
  EXPECT_EQ(p["GuildDeaths"], 2);

  ASSERT_EQ(o["Inventory"].size(), 1u);
  const Json& item = o["Inventory"][0];
  // The save sends no Id, so the backend makes one. The pattern is that of a version 4 UUID: a 4
  // opens the third group, and 8, 9, a or b the fourth.
  EXPECT_TRUE(std::regex_match(item["Id"].get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}")))
      << item["Id"];
  EXPECT_EQ(item["ItemId"], 14);
  EXPECT_EQ(item["Quantity"], 250);
  EXPECT_EQ(item["Timestamp"], 638000000000000000LL);
  // The item's name is not returned, unlike OutfitName and TitleName below.
  EXPECT_FALSE(item.contains("ItemName"));
  EXPECT_EQ(o["Storage"][0]["Quantity"], 3);
  // Objects of ordered_json compare equal only with their keys in the same order. Level comes
  // before Experience here although the save had them the other way round, so the load has an
  // order of its own.
  EXPECT_EQ(o["Attributes"][0], Json({{"AttributeId", 2}, {"Level", 14}, {"Experience", 900}}));
  EXPECT_EQ(o["Chests"], Json::parse(R"([{"ChestId":7}])"));
  EXPECT_EQ(o["Quests"][0]["Completed"], true);
  EXPECT_EQ(o["Hunts"][0]["Progress"], 10);
  EXPECT_EQ(o["Sigils"][0]["SigilRankId"], 2);
  EXPECT_EQ(o["Wardrobe"][0]["OutfitName"], "Ranger");
  EXPECT_EQ(o["Kills"][0]["KillTime"], "2025-06-14 10:00:00");
  EXPECT_EQ(o["Titles"][0]["TitleName"], "SlimeSlicer");

  // The account list shows the saved premium time: 15 days and some hours count as 16.
  const Reply account = Call("AuthenticateWithEmailFunction",
                             {{"Email", "ana@example.com"}, {"Password", kPassword}});
  // The clock stands at 2025-06-15 16:06:40 after the hour's advance. From there to July 1, 12:00
  // it is 15 days, 19 hours, 53 minutes and 20 seconds, rounded up to 16.
  EXPECT_EQ(account.Object()["PremiumDays"], 16);
}

// A component keeping data under a key of its own needs nothing of the backend: the part
// comes back as it was saved, and a save may not carry an endless number of them.
TEST_F(CharacterTest, PartsUnderTheirOwnKeysComeBackAsSaved) {
  const std::string token = TokenOf(Register("ana@example.com", "Anabel"));
  Json save = SaveRecord(token);
  const Json bestiary = Json::parse(R"([{"MonsterId":3,"Kills":12}])");
  save["Bestiary"] = bestiary;
  const Reply saved = Call("SavePlayerFunction", save);
  ASSERT_EQ(saved.Status, 200) << saved.Raw;
  const Reply loaded = Load(saved.Object()["Jwt"]);
  ASSERT_EQ(loaded.Status, 200) << loaded.Raw;
  EXPECT_EQ(loaded.Object()["Bestiary"], bestiary);
  EXPECT_FALSE(loaded.Object().contains("ServerSecretKey"));  // fields are no parts

  // The first save rotated the token, so the second must use the new one to be refused for its
  // size and not as stale.
  Json crowded = SaveRecord(saved.Object()["Jwt"]);
  // The loop includes kMaxParts itself and so adds kMaxParts + 1 parts, which is over the limit
  // however the record's own parts are counted.
  for (std::size_t i = 0; i <= kMaxParts; ++i) crowded["Part" + std::to_string(i)] = i;
  EXPECT_EQ(Call("SavePlayerFunction", crowded).Status, 400);
}

TEST_F(CharacterTest, ARefusedSaveChangesNothingAndKeepsTheToken) {
  const std::string token = TokenOf(Register("ana@example.com", "Anabel"));
  Json broken = SaveRecord(token);
  broken["Inventory"][0]["Quantity"] = "many";
  const Reply refused = Call("SavePlayerFunction", broken);
  EXPECT_EQ(refused.Status, 400);
  // The message has to give the path down to the faulty field, list index included.
  EXPECT_NE(refused.Body["Message"].get<std::string>().find("Inventory[0].Quantity"),
            std::string::npos)
      << refused.Raw;

  // Uses the same token again, which works only because the refused save before it did not rotate
  // it.
  Json badDate = SaveRecord(token);
  badDate["PremiumEndDate"] = "next tuesday";
  EXPECT_EQ(Call("SavePlayerFunction", badDate).Status, 400);

  const Reply loaded = Load(token);
  ASSERT_EQ(loaded.Status, 200) << loaded.Raw;
  // Both refused records carried level 27, so the starting level shows that no part of them was
  // stored.
  EXPECT_EQ(loaded.Object()["Player"]["Level"], 1);
}

TEST_F(CharacterTest, DeletingTheAccountRemovesEveryCharacter) {
  const Json account = Register("ana@example.com", "Anabel");
  const Reply second =
      Call("CreatePlayerFunction", CreateRecord(account["CredentialJwt"], "Second Hero"));
  // The token of a single character is enough to delete the whole account, the other character
  // included.
  const std::string token = TokenOf(second.Object(), 0);
  ASSERT_EQ(Call("DeleteCredentialFunction", {{"Jwt", token}}).Status, 200);

  EXPECT_EQ(Load(token).Status, 401);
  EXPECT_EQ(Load(TokenOf(second.Object(), 1)).Status, 401);
  const Reply signIn = Call("AuthenticateWithEmailFunction",
                            {{"Email", "ana@example.com"}, {"Password", kPassword}});
  // The password is the right one, so a false here means that the address itself is no longer
  // known.
  EXPECT_FALSE(signIn.Object()["ReturningPlayer"]) << signIn.Raw;
  Register("ana@example.com", "Second Hero");  // address and names are free again
}

}  // namespace
}  // namespace devbackend::testing
