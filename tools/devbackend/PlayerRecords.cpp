/*
 * Creates, reads, summarises and deletes characters in the players table. A character is stored in
 * two places: columns that queries need, such as name, level, ban and guild, and a JSON text in
 * the saved column for the rest. CreateCharacter writes both, and PlayerResult merges them with
 * the server settings into one flat record. SummariseAccount builds on PlayerResult for each
 * character of an account. The database, the settings and the current time all come from the
 * FunctionContext.
 */
#include "tools/devbackend/PlayerRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendSettings.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/DateText.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// Goes into both the player_class_id column and the saved JSON, so that a new character's two
// copies agree.
constexpr int32_t kRecruitClass = 1;
constexpr int32_t kStartCapacity = 20;

// A plain cast would wrap large values into wrong, even negative, ones; here 3000000000 becomes
// 2147483647.
int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// What a save record holds for a character that has never been saved.
Json NewCharacterState(const std::string& name, int32_t gender) {
  Json outfit = {{"OutfitId", 0},   {"OutfitName", ""}, {"BodyColor", ""}, {"HairColor", ""},
                 {"HeadColor", ""}, {"TorsoColor", ""}, {"LegsColor", ""}, {"FeetColor", ""}};
  // The positions are written as 0.0 so that they are stored and dumped as floating-point numbers,
  // not integers.
  Json stats = {{"Name", name}, {"Alive", true},    {"Level", 1},   {"Experience", 0},
                {"PosX", 0.0},  {"PosY", 0.0},      {"Health", 0},  {"Mana", 0},
                {"Stamina", 0}, {"Gender", gender}, {"FoodTime", 0}};
  Json pvp = {
      {"SkullStatus", 0}, {"WhiteSkullTimer", 0}, {"RedSkullTimer", 0}, {"BlackSkullTimer", 0}};
  Json state = {{"InventoryCapacity", kStartCapacity},
                {"StorageCapacity", kStartCapacity},
                {"PlayerClassId", kRecruitClass},
                {"OfflineTrainingMinutes", 0},
                {"RespawnSpot", ""},
                {"Outfit", outfit},
                {"Stats", stats},
                {"PvPStats", pvp}};
  // These are the ten list fields of ApiSavePlayerResource. They start as empty arrays, so a new
  // character has the same shape as a saved one.
  for (const char* list : {"Attributes", "Inventory", "Storage", "Chests", "Quests", "Hunts",
                           "Sigils", "Wardrobe", "Kills", "Titles"}) {
    state[list] = Json::array();
  }
  return state;
}

// Whole days left, rounded up, as the game counts premium days.
int32_t DaysLeft(int64_t end, int64_t now) {
  // Without this check an end long past would give a negative number of days.
  if (end <= now) return 0;
  // Adding 86399 before dividing by the 86400 seconds of a day rounds up: 1 second left gives 1
  // day, 86400 seconds still give 1, and 86401 give 2.
  return ClampToInt32((end - now + 86399) / 86400);
}

}  // namespace

Json PlayerResult(FunctionContext& context, int64_t playerId, const std::string& token,
                  Audience audience) {
  // The values below are read by position, from 0 for credential_id to 17 for saved, so a new
  // column belongs at the end or all later indexes shift. The LEFT JOIN keeps characters without a
  // guild, and COALESCE turns their nulls into guild 0 with an empty name.
  auto row = context.Db.Query(
      "SELECT p.credential_id, p.player_type, p.player_class_id, p.server_id, p.ban_until,"
      " p.ban_reason, p.premium_end, p.mute_end, p.name, p.gender, p.level,"
      " COALESCE(p.guild_id, 0), COALESCE(g.name, ''), p.guild_role, p.guild_kills,"
      " p.guild_deaths, p.last_saved_at, p.saved"
      " FROM players p LEFT JOIN guilds g ON g.id = p.guild_id WHERE p.id = ?",
      playerId);
  if (!row.Step()) throw ApiError(status::kNotFound, "The character does not exist.");
  // The references below point into this object, so it has to live as long as they do. Reading a
  // missing key of a const nlohmann object is undefined, so each key used here must be present in
  // the stored JSON; NewCharacterState supplies them for a character not yet saved.
  const Json saved = Json::parse(row.Text(17));
  const Json& stats = saved["Stats"];
  const Json& outfit = saved["Outfit"];
  const Json& pvp = saved["PvPStats"];
  // Null when the settings hold no server with this id. The record is still returned then, with an
  // empty address and name and zero for port and type.
  const GameServerEntry* server = context.Settings.FindServer(static_cast<int32_t>(row.Int(3)));
  const int64_t banUntil = row.Int(4);

  Json p = Json::object();
  p["Jwt"] = token;
  p["PlayerId"] = playerId;
  p["CredentialId"] = row.Int(0);
  p["PlayerType"] = row.Int(1);
  p["PlayerClassId"] = row.Int(2);
  p["InventoryCapacity"] = saved["InventoryCapacity"];
  p["StorageCapacity"] = saved["StorageCapacity"];
  // A last save later than the current time counts as zero seconds. Saved at 1000 and read at 4600
  // gives 3600.
  p["TotalOfflineSeconds"] = ClampToInt32(std::max<int64_t>(0, context.Now - row.Int(16)));
  p["OfflineTrainingMinutes"] = saved["OfflineTrainingMinutes"];
  p["ServerId"] = row.Int(3);
  p["ServerAddress"] = server ? server->ServerAddress : "";
  p["ServerPort"] = server ? server->ServerPort : 0;
  // For a client the key stays in the record but is empty, so both audiences get the same set of
  // fields.
  p["ServerSecretKey"] = audience == Audience::Server ? context.Settings.ServerSecretKey : "";
  p["ServerName"] = server ? server->ServerName : "";
  p["ServerType"] = server ? server->ServerType : 0;
  // The comparison is strict: a ban that ends exactly now no longer holds.
  p["Banned"] = banUntil > context.Now;
  p["BanReason"] = row.Text(5);
  p["BanUntil"] = FormatDate(banUntil);
  p["PremiumEndDate"] = FormatDate(row.Int(6));
  p["MuteEndDate"] = FormatDate(row.Int(7));
  p["Name"] = row.Text(8);
  p["Alive"] = stats["Alive"];
  p["Gender"] = row.Int(9);
  p["Health"] = stats["Health"];
  p["Mana"] = stats["Mana"];
  p["Stamina"] = stats["Stamina"];
  p["FoodTime"] = stats["FoodTime"];
  // Level, like Name and Gender, comes from its column and not from the value of the same name in
  // the saved Stats.
  p["Level"] = row.Int(10);
  p["Experience"] = stats["Experience"];
  p["PosX"] = stats["PosX"];
  p["PosY"] = stats["PosY"];
  p["RespawnSpot"] = saved["RespawnSpot"];
  p["OutfitId"] = outfit["OutfitId"];
  p["OutfitBodyColor"] = outfit["BodyColor"];
  p["OutfitHairColor"] = outfit["HairColor"];
  p["OutfitHeadColor"] = outfit["HeadColor"];
  p["OutfitTorsoColor"] = outfit["TorsoColor"];
  p["OutfitLegsColor"] = outfit["LegsColor"];
  p["OutfitFeetColor"] = outfit["FeetColor"];
  p["SkullStatus"] = pvp["SkullStatus"];
  p["WhiteSkullTimer"] = pvp["WhiteSkullTimer"];
  p["RedSkullTimer"] = pvp["RedSkullTimer"];
  p["BlackSkullTimer"] = pvp["BlackSkullTimer"];
  p["GuildId"] = row.Int(11);
  p["GuildName"] = row.Text(12);
  p["GuildRole"] = row.Int(13);
  p["GuildKills"] = row.Int(14);
  p["GuildDeaths"] = row.Int(15);
  return p;
}

Json ContactList(FunctionContext& context, int64_t ownerPlayerId) {
  Json list = Json::array();
  // Contacts added at the same moment are ordered by name, which keeps the list stable between
  // calls.
  auto rows = context.Db.Query(
      "SELECT p.name, c.contact_player_id, c.muted FROM contacts c"
      " JOIN players p ON p.id = c.contact_player_id WHERE c.owner_player_id = ?"
      " ORDER BY c.added_at, p.name",
      ownerPlayerId);
  while (rows.Step()) {
    list.push_back({{"ContactName", rows.Text(0)},
                    {"ContactPlayerId", rows.Int(1)},
                    {"Muted", rows.Int(2) != 0}});
  }
  return list;
}

AccountSummary SummariseAccount(FunctionContext& context, int64_t credentialId) {
  AccountSummary summary;
  // The ids are collected first, so tokens are issued and records read after the loop over this
  // query has ended.
  std::vector<int64_t> ids;
  auto rows = context.Db.Query(
      "SELECT id, premium_end, ban_until FROM players WHERE credential_id = ? ORDER BY id",
      credentialId);
  while (rows.Step()) {
    ids.push_back(rows.Int(0));
    // The longest premium counts for the account and the days are not added up: characters with 3
    // and 10 days give 10. Expired ones add 0.
    summary.PremiumDays = std::max(summary.PremiumDays, DaysLeft(rows.Int(1), context.Now));
    // One banned character is enough to mark the whole account as banned.
    summary.Banned = summary.Banned || rows.Int(2) > context.Now;
  }
  for (const int64_t id : ids) {
    summary.Players.push_back(
        PlayerResult(context, id, IssuePlayerToken(context.Db, id, context.Now), Audience::Client));
  }
  return summary;
}

int64_t CreateCharacter(FunctionContext& context, int64_t credentialId,
                        const std::string& characterName, int32_t serverId, int32_t gender) {
  // The trimmed form is what gets checked, compared and stored, so outer spaces cannot make a
  // second version of a name.
  const std::string name = Trim(characterName);
  // IsValidName would refuse an empty name as well; checking it here gives a clearer message.
  if (name.empty()) throw ApiError(status::kBadRequest, "The character name is empty.");
  if (!IsValidName(name)) {
    throw ApiError(status::kBadRequest,
                   "The character name may hold only letters and single spaces, 3 to 30 of them.");
  }
  if (context.Settings.FindServer(serverId) == nullptr) {
    throw ApiError(status::kBadRequest,
                   "There is no game server " + std::to_string(serverId) + ".");
  }
  if (gender != 1 && gender != 2) {
    throw ApiError(status::kBadRequest, "The gender must be 1 (male) or 2 (female).");
  }
  // This comes after the checks that need no database. A taken name is a conflict and not a bad
  // request, so a caller can tell the two apart.
  if (context.Db.Query("SELECT 1 FROM players WHERE name = ?", name).Step()) {
    throw ApiError(status::kConflict, "The character name " + name + " is already taken.");
  }
  // The bound values follow the column list, where the level is the literal 1 and so takes no
  // placeholder. The three kNeverDate values fill premium_end, mute_end and ban_until. The current
  // time fills created_at and last_saved_at, so offline time counts from creation.
  context.Db
      .Query(
          "INSERT INTO players (credential_id, name, server_id, gender, level, player_class_id,"
          " premium_end, mute_end, ban_until, created_at, last_saved_at, saved)"
          " VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)",
          credentialId, name, serverId, gender, kRecruitClass, kNeverDate, kNeverDate, kNeverDate,
          context.Now, context.Now, NewCharacterState(name, gender).dump())
      .Run();
  // Must be read before anything else is inserted on this connection, or it would give the id of
  // that other row.
  return context.Db.LastInsertId();
}

// Opens no transaction of its own, so the three statements succeed or fail as one only inside a
// transaction of the caller.
void DeleteCharacters(FunctionContext& context, Deletion what, int64_t id) {
  // Bound as ?1 to choose the branch in the SQL: 1 compares ?2 with the character id, 0 with the
  // account id. WholeAccount with id 7 thus matches each character whose credential_id is 7.
  const bool one = what == Deletion::OneCharacter;
  // Both forms bind the same id twice: "this character" or "every character of this account".
  constexpr const char* kLedGuilds =
      "SELECT id FROM guilds WHERE leader_player_id IN"
      " (SELECT id FROM players WHERE (?1 = 1 AND id = ?2) OR (?1 = 0 AND credential_id = ?2))";
  // The order matters. Members are released while the guilds can still be found, and the guilds go
  // while their leaders' rows still exist, since kLedGuilds looks up both. With the players
  // deleted first it would find nothing. For a character that leads no guild, the first two
  // statements change no rows.
  context.Db
      .Query(std::string("UPDATE players SET guild_id = NULL, guild_role = 0 WHERE guild_id IN (") +
                 kLedGuilds + ")",
             one, id)
      .Run();
  context.Db.Query(std::string("DELETE FROM guilds WHERE id IN (") + kLedGuilds + ")", one, id)
      .Run();
  context.Db
      .Query("DELETE FROM players WHERE (?1 = 1 AND id = ?2) OR (?1 = 0 AND credential_id = ?2)",
             one, id)
      .Run();
}

}  // namespace devbackend
