/*
 * Creates, deletes, loads and saves characters. Creating starts from a credential token, the other
 * calls from a player token. Saving keeps most of the request as JSON text in the saved column and
 * copies some values into columns of their own; loading parses that text and reshapes it into the
 * order the load record uses. Create and delete answer with the account's updated character list,
 * while a save answers with the next player token.
 */
#include <initializer_list>

#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/Crypto.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/DateText.h"
#include "tools/devbackend/PlayerRecords.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// Copies the named keys of each entry, in the given order: the load records list the same
// values as the save records, in another order and sometimes with fewer of them.
Json Project(const Json& list, std::initializer_list<const char*> keys) {
  Json out = Json::array();
  for (const auto& entry : list) {
    Json projected = Json::object();
    // Indexing a const JSON object requires the key to exist, so each key listed by a caller must
    // be present in each saved entry.
    for (const char* key : keys) projected[key] = entry[key];
    out.push_back(std::move(projected));
  }
  return out;
}

int64_t CredentialOf(FunctionContext& context, int64_t playerId) {
  auto row = context.Db.Query("SELECT credential_id FROM players WHERE id = ?", playerId);
  if (!row.Step()) throw ApiError(status::kNotFound, "The character does not exist.");
  return row.Int(0);
}

// The token is passed in because the callers differ: CreatePlayer hands back the one it was given,
// while DeletePlayer has only a player token and issues a new credential token.
Json AccountListResult(FunctionContext& context, int64_t credentialId,
                       const std::string& credentialToken) {
  AccountSummary summary = SummariseAccount(context, credentialId);
  return {{"CredentialJwt", credentialToken},
          {"PremiumDays", summary.PremiumDays},
          {"Banned", summary.Banned},
          {"Players", summary.Players}};
}

Answer CreatePlayer(FunctionContext& context, const Json& request) {
  const std::string credentialToken = request["Jwt"].get<std::string>();
  Transaction transaction(context.Db);
  const int64_t credentialId = RequireCredentialToken(context.Db, credentialToken);
  CreateCharacter(context, credentialId, request["CharacterName"].get<std::string>(),
                  request["ServerId"].get<int32_t>(), request["Gender"].get<int32_t>());
  Json result = AccountListResult(context, credentialId, credentialToken);
  transaction.Commit();
  return Answer::One(std::move(result));
}

Answer DeletePlayer(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const int64_t playerId = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  // Must be read before the deletion, since the link from character to account is in the row about
  // to go.
  const int64_t credentialId = CredentialOf(context, playerId);
  DeleteCharacters(context, Deletion::OneCharacter, playerId);
  Json result = AccountListResult(context, credentialId,
                                  IssueCredentialToken(context.Db, credentialId, context.Now));
  transaction.Commit();
  return Answer::One(std::move(result));
}

Answer LoadPlayer(FunctionContext& context, const Json& request) {
  const std::string token = request["Jwt"].get<std::string>();
  const int64_t playerId = RequirePlayerToken(context.Db, token);
  auto row = context.Db.Query("SELECT saved FROM players WHERE id = ?", playerId);
  if (!row.Step()) throw ApiError(status::kNotFound, "The character does not exist.");
  // The column has to hold a JSON object with all the lists read below; parse throws on text that
  // is not JSON.
  const Json saved = Json::parse(row.Text(0));

  Json result = Json::object();
  result["Player"] = PlayerResult(context, playerId, token, Audience::Server);
  result["Inventory"] = Project(
      saved["Inventory"],
      {"Id", "ItemId", "Equipped", "StarRankId", "Level", "Experience", "Timestamp", "Quantity"});
  result["Storage"] =
      Project(saved["Storage"], {"Id", "ItemId", "StarRankId", "Level", "Experience", "Quantity"});
  result["Attributes"] = Project(saved["Attributes"], {"AttributeId", "Level", "Experience"});
  result["Chests"] = saved["Chests"];
  result["Quests"] = saved["Quests"];
  result["Hunts"] = saved["Hunts"];
  result["Sigils"] = saved["Sigils"];
  result["Wardrobe"] = saved["Wardrobe"];
  result["Kills"] = saved["Kills"];
  result["Titles"] = saved["Titles"];
  // Contacts come from their own table and not from the saved text, so changes made between saves
  // show up here.
  result["VipList"] = ContactList(context, playerId);
  // Passes on saved keys that the save schema does not know, so extra data survives a save and a
  // load. Keys the schema does know are skipped, so a list newly added to the schema also needs
  // its own line above.
  for (const auto& [key, part] : saved.items())
    if (!records::ApiSavePlayerResource.Has(key.c_str())) result[key] = part;
  return Answer::One(std::move(result));
}

Answer SavePlayer(FunctionContext& context, const Json& request) {
  const std::string token = request["Jwt"].get<std::string>();
  const std::string premiumText = request["PremiumEndDate"].get<std::string>();
  // Three cases: empty text means kNeverDate, readable text gives its time, and unreadable text
  // leaves the optional empty and is refused below.
  const auto premiumEnd = premiumText.empty() ? kNeverDate : ParseDateText(premiumText);
  if (!premiumEnd) {
    throw ApiError(
        status::kBadRequest,
        "PremiumEndDate must read \"yyyy-MM-dd HH:mm:ss\" (UTC), not \"" + premiumText + "\".");
  }

  // Works on a copy, as the UPDATE still reads the removed values from the request. The two
  // secrets stay out of the saved text, and the other five keys have columns of their own.
  Json state = request;
  for (const char* kept : {"Jwt", "ServerSecretKey", "Address", "DeviceInfo", "GuildKills",
                           "GuildDeaths", "PremiumEndDate"}) {
    state.erase(kept);
  }
  // Saved entries carry no identifier; each save gives them fresh ones for the next load.
  for (const char* list : {"Inventory", "Storage"}) {
    for (auto& entry : state[list]) {
      // The entry is merged into a new object that starts with Id, because ordered_json keeps
      // insertion order and Id should come first.
      Json withId = {{"Id", RandomUuid()}};
      withId.update(entry);
      entry = std::move(withId);
    }
  }

  Transaction transaction(context.Db);
  const int64_t playerId = RequirePlayerToken(context.Db, token);
  const Json& stats = request["Stats"];
  // The class, level and gender are written to columns and also remain in the saved text, so both
  // copies must be updated together.
  context.Db
      .Query(
          "UPDATE players SET player_class_id = ?, level = ?, gender = ?, guild_kills = ?,"
          " guild_deaths = ?, premium_end = ?, address = ?, device_info = ?,"
          " last_saved_at = ?, saved = ? WHERE id = ?",
          request["PlayerClassId"].get<int32_t>(), stats["Level"].get<int32_t>(),
          stats["Gender"].get<int32_t>(), request["GuildKills"].get<int32_t>(),
          request["GuildDeaths"].get<int32_t>(), *premiumEnd, request["Address"].get<std::string>(),
          request["DeviceInfo"].get<std::string>(), context.Now, state.dump(), playerId)
      .Run();
  // Runs in the same transaction as the UPDATE, so the new state and the new token are committed
  // together. The caller gets the token only after the commit.
  const std::string next = RotatePlayerToken(context.Db, token, playerId, context.Now);
  transaction.Commit();
  return Answer::One({{"Jwt", next}});
}

}  // namespace

// Clients may create and delete characters, but loading and saving their state is reserved for
// game servers.
std::vector<BackendFunction> CharacterFunctions() {
  return {
      {"CreatePlayerFunction", Caller::Client, &records::ApiCreatePlayerResource, CreatePlayer},
      {"DeletePlayerFunction", Caller::Client, &records::DeletePlayerResource, DeletePlayer},
      {"LoadPlayerFunction", Caller::Server, &records::ApiPlayerJwtResource, LoadPlayer},
      {"SavePlayerFunction", Caller::Server, &records::ApiSavePlayerResource, SavePlayer},
  };
}

}  // namespace devbackend
