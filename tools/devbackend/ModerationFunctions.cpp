/*
 * Lets a game server mute, ban or unban a character through two handlers of the same shape. Each
 * one parses its date, opens a transaction, turns the request's token into a character id, updates
 * one row of players and commits. A refusal is thrown as ApiError before Commit is reached. The
 * table at the end ties each handler to its public name, to the kind of caller and to the schema
 * that describes its request.
 */
#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/DateText.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

constexpr int64_t kGameMaster = 2;  // PlayerType from which a character may ban

int64_t RequireDate(const Json& request, const char* field) {
  const std::string text = request[field].get<std::string>();
  const auto date = ParseDateText(text);
  if (!date) {
    throw ApiError(
        status::kBadRequest,
        std::string(field) + " must read \"yyyy-MM-dd HH:mm:ss\" (UTC), not \"" + text + "\".");
  }
  return *date;
}

// The token names the muted character itself; a date in the past lifts the mute.
Answer SetPlayerMuteEndDate(FunctionContext& context, const Json& request) {
  // Parsing comes before the transaction, so a malformed date is refused without any database
  // work.
  const int64_t muteEnd = RequireDate(request, "MuteEndDate");
  Transaction transaction(context.Db);
  const int64_t playerId = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  context.Db.Query("UPDATE players SET mute_end = ? WHERE id = ?", muteEnd, playerId).Run();
  transaction.Commit();
  return Answer::None();
}

// The token names the acting game master; the ban falls on the named character, and a date in
// the past lifts it.
Answer SetPlayerBan(FunctionContext& context, const Json& request) {
  const int64_t banUntil = RequireDate(request, "BanUntil");
  Transaction transaction(context.Db);
  const int64_t actor = RequirePlayerToken(context.Db, request["Jwt"].get<std::string>());
  auto type = context.Db.Query("SELECT player_type FROM players WHERE id = ?", actor);
  // Step has to run before Int, as it moves to the row. A character whose row is gone is refused
  // like one of too low a type: 1 is refused, while 2 and 3 pass.
  if (!type.Step() || type.Int(0) < kGameMaster) {
    throw ApiError(status::kForbidden, "Only a game master may ban or unban a character.");
  }
  const std::string name = Trim(request["PlayerName"].get<std::string>());
  auto target = context.Db.Query("SELECT id FROM players WHERE name = ?", name);
  // A blank name is refused without stepping the query, and gets the same not-found answer as an
  // unknown one.
  if (name.empty() || !target.Step()) {
    throw ApiError(status::kNotFound, "There is no character named " + name + ".");
  }
  // Date and reason are written together, so lifting a ban also replaces the old reason with the
  // one sent.
  context.Db
      .Query("UPDATE players SET ban_until = ?, ban_reason = ? WHERE id = ?", banUntil,
             request["BanReason"].get<std::string>(), target.Int(0))
      .Run();
  transaction.Commit();
  return Answer::None();
}

}  // namespace

std::vector<BackendFunction> ModerationFunctions() {
  return {
      {"SetPlayerMuteEndDateFunction", Caller::Server, &records::ApiSetPlayerMuteEndDateResource,
       SetPlayerMuteEndDate},
      {"SetPlayerBanFunction", Caller::Server, &records::ApiSetPlayerBanResource, SetPlayerBan},
  };
}

}  // namespace devbackend
