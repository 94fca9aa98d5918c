/*
 * Runs a real backend inside the test process and talks to it over HTTP. SetUp makes a temporary
 * folder, writes the settings there and starts the server; TearDown stops it and deletes the
 * folder. Requests run from Call through Target and Post to ToReply, which turns the HTTP result
 * into a Reply. Folder and clock belong to the fixture and not to the server, so both carry on
 * across RestartBackend.
 */
#include "tests/tools/devbackend/BackendFixture.h"

#include <httplib.h>
#include <stdlib.h>

#include <fstream>

namespace devbackend::testing {

void BackendTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "devbackend-XXXXXX").string();
  // mkdtemp replaces the six X in place, so it needs a writable buffer, and the string holds the
  // real folder name afterwards. A failed assertion in SetUp keeps the test body from running.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  // The server reads its settings at the start, so the file must be written and closed by then;
  // the temporary stream closes at the end of this line.
  std::ofstream(folder_ / "devbackend-settings.json") << InitialSettings().dump();
  StartBackend();
}

void BackendTest::TearDown() {
  // The server goes first, so that nothing still writes to the folder while it is being removed.
  backend_.reset();
  std::filesystem::remove_all(folder_);
}

Json BackendTest::InitialSettings() const {
  // Hashing stays PBKDF2; a low count only keeps the suite quick.
  return {{"PasswordHashIterations", 1000}};
}

void BackendTest::StartBackend() {
  ServerOptions options;
  options.DataFolder = folder_;
  // The clock reads now_ through the fixture at each call, so Advance takes effect without a
  // restart. Requests are served while the test thread waits for the answer, so the read comes
  // from another thread, which is why now_ is atomic.
  options.Clock = [this] {
    return std::chrono::system_clock::time_point(std::chrono::seconds(now_.load()));
  };
  // Stored before Start, so if Start throws, TearDown still finds the server and destroys it.
  backend_ = std::make_unique<Server>(options);
  backend_->Start();
}

void BackendTest::RestartBackend() {
  // Without this reset the new server would be constructed while the old one still had the same
  // folder open, because the assignment in StartBackend drops the old one last.
  backend_.reset();
  StartBackend();
}

std::string BackendTest::Target(std::string_view function) const {
  // Cutting off the base leaves the path with its access code, in the form /api/Name?code=...,
  // because the HTTP client takes host and path separately.
  return backend_->FunctionUrl(function).substr(backend_->BaseUrl().size());
}

Reply BackendTest::Call(std::string_view function, const Json& body) {
  return Post(Target(function), body.dump());
}

namespace {
Reply ToReply(const httplib::Result& result) {
  Reply reply;
  // No HTTP answer at all, as opposed to an error status. The function returns a value and so
  // cannot use ASSERT; it records the failure and hands back a Reply with status 0.
  if (!result) {
    ADD_FAILURE() << "no answer: " << httplib::to_string(result.error());
    return reply;
  }
  reply.Status = result->status;
  reply.Raw = result->body;
  // With false as the last argument a body that is no JSON gives a discarded value instead of an
  // exception, and Raw still shows what came.
  reply.Body = Json::parse(result->body, nullptr, false);
  return reply;
}
}  // namespace

Reply BackendTest::Post(const std::string& target, const std::string& body) {
  // A new client for each request, with the base address asked for each time, so calls go on
  // working after a restart.
  httplib::Client client(backend_->BaseUrl());
  return ToReply(client.Post(target, body, "application/json"));
}

Reply BackendTest::Get(const std::string& target) {
  httplib::Client client(backend_->BaseUrl());
  return ToReply(client.Get(target));
}

Json BackendTest::RegisterRecord(const std::string& email, const std::string& characterName,
                                 const std::string& password) {
  return {{"RealName", "player"}, {"CharacterName", characterName},
          {"Email", email},       {"Password", password},
          {"ServerId", 1},        {"CredentialType", 2},
          {"Gender", 1},          {"BodyItemId", 0},
          {"BodyItemName", ""}};
}

Json BackendTest::Register(const std::string& email, const std::string& characterName,
                           const std::string& password) {
  const Reply reply =
      Call("RegisterWithEmailFunction", RegisterRecord(email, characterName, password));
  // Does not stop the test: after a refusal the caller gets a null Object, and TokenOf then throws
  // on it.
  EXPECT_EQ(reply.Status, 200) << reply.Raw;
  return reply.Object();
}

std::string BackendTest::TokenOf(const Json& accountResult, std::size_t index) {
  // at() throws on an absent key or index, where the const operator[] would be undefined
  // behaviour.
  return accountResult.at("Players").at(index).at("Jwt").get<std::string>();
}

// The values differ from those of a new character, such as level 27 against 1 and class 3 against
// 1, so a load can tell whether the save took effect. The experience of 5,000,000,000 does not fit
// in 32 bits. The real server key is included, so tests of a refusal over the key must overwrite
// it.
Json BackendTest::SaveRecord(const std::string& token) const {
  return {
      {"Jwt", token},
      {"ServerSecretKey", backend_->ServerSecretKey()},
      {"InventoryCapacity", 40},
      {"StorageCapacity", 30},
      {"PlayerClassId", 3},
      {"OfflineTrainingMinutes", 25},
      {"RespawnSpot", "harbour_spot"},
      {"Address", "10.0.0.7"},
      {"DeviceInfo", "test device"},
      {"GuildKills", 4},
      {"GuildDeaths", 2},
      {"PremiumEndDate", "2025-07-01 12:00:00"},
      {"Outfit",
       {{"OutfitId", 5},
        {"OutfitName", "Ranger"},
        {"BodyColor", "#FFFFFF"},
        {"HairColor", "#5C3916"},
        {"HeadColor", "#6F4F28"},
        {"TorsoColor", "#8B5A2B"},
        {"LegsColor", "#6F4F28"},
        {"FeetColor", "#654321"}}},
      {"Stats",
       {{"Name", "ignored"},
        {"Alive", false},
        {"Level", 27},
        {"Experience", 5'000'000'000LL},
        {"PosX", 12.5},
        {"PosY", -3.25},
        {"Health", 310},
        {"Mana", 120},
        {"Stamina", 90},
        {"Gender", 1},
        {"FoodTime", 600}}},
      {"PvPStats",
       {{"SkullStatus", 1}, {"WhiteSkullTimer", 60}, {"RedSkullTimer", 0}, {"BlackSkullTimer", 0}}},
      {"Attributes", {{{"AttributeId", 2}, {"Experience", 900}, {"Level", 14}}}},
      {"Inventory",
       {{{"ItemId", 14},
         {"ItemName", "GoldCoin"},
         {"Quantity", 250},
         {"Equipped", false},
         {"StarRankId", 0},
         {"Level", 0},
         {"Experience", 0},
         {"Timestamp", 638000000000000000LL}}}},
      {"Storage",
       {{{"ItemId", 15},
         {"ItemName", "Gem"},
         {"Quantity", 3},
         {"StarRankId", 1},
         {"Level", 0},
         {"Experience", 0}}}},
      {"Chests", {{{"ChestId", 7}}}},
      {"Quests", {{{"QuestId", 1}, {"Progress", 3}, {"Completed", true}}}},
      {"Hunts",
       {{{"HuntId", 2}, {"Progress", 10}, {"RewardCollected", false}, {"RepeatCooldown", 0}}}},
      {"Sigils", {{{"SigilId", 4}, {"SigilName", "Fury"}, {"SigilRankId", 2}}}},
      {"Wardrobe", {{{"OutfitId", 5}, {"OutfitName", "Ranger"}}}},
      {"Kills",
       {{{"VictimName", "Bora"},
         {"VictimLevel", 20},
         {"Unjustified", true},
         {"KillTime", "2025-06-14 10:00:00"}}}},
      {"Titles", {{{"TitleId", 1}, {"TitleName", "SlimeSlicer"}, {"Equipped", true}}}},
  };
}

}  // namespace devbackend::testing
