/*
 * Handles the guild requests: founding, renaming, deleting, joining, leaving, removing members,
 * changing roles and listing. Handlers resolve the token to a Membership, check the guild and the
 * role, and then write. Those that write open a Transaction first, so a thrown ApiError undoes the
 * request and the checks still hold when the write happens. Membership lives in the players table,
 * while the guild row names its leader; the handlers keep the two in agreement, with one leader
 * per guild.
 */
#include "tools/devbackend/ApiError.h"
#include "tools/devbackend/BackendFunction.h"
#include "tools/devbackend/Database.h"
#include "tools/devbackend/Names.h"
#include "tools/devbackend/Records.h"
#include "tools/devbackend/Tokens.h"

namespace devbackend {
namespace {

// The numbers are stored in players.guild_role and sent in requests, and RequireRole compares them
// by size, so a higher rank needs a higher number.
enum class GuildRole : int32_t { Member = 0, Captain = 1, Leader = 2 };

struct Membership {
  int64_t PlayerId = 0;
  int64_t GuildId = 0;  // 0: in no guild
  GuildRole Role = GuildRole::Member;
};

Membership MembershipOf(FunctionContext& context, int64_t playerId) {
  // COALESCE turns the NULL of a player without a guild into 0, a value no guild has because
  // AUTOINCREMENT ids start at 1.
  auto row = context.Db.Query("SELECT COALESCE(guild_id, 0), guild_role FROM players WHERE id = ?",
                              playerId);
  if (!row.Step())
    throw ApiError(status::kNotFound, "There is no character " + std::to_string(playerId) + ".");
  return {playerId, row.Int(0), static_cast<GuildRole>(row.Int(1))};
}

// The acting character comes from the token and never from an id in the request. Unless a handler
// asks otherwise, only a current token is accepted.
Membership Actor(FunctionContext& context, const Json& request,
                 TokenAge age = TokenAge::CurrentOnly) {
  return MembershipOf(context,
                      RequirePlayerToken(context.Db, request["Jwt"].get<std::string>(), age));
}

// Handlers call this before RequireRole, so an unknown guild is answered with "not found" rather
// than "not a member".
int64_t RequireGuild(FunctionContext& context, const Json& request) {
  const int64_t guildId = request["GuildId"].get<int32_t>();
  if (!context.Db.Query("SELECT 1 FROM guilds WHERE id = ?", guildId).Step()) {
    throw ApiError(status::kNotFound, "There is no guild " + std::to_string(guildId) + ".");
  }
  return guildId;
}

// Membership is checked first, because a rank counts only inside the actor's own guild: the leader
// of guild 5 is refused for guild 7.
void RequireRole(const Membership& actor, int64_t guildId, GuildRole atLeast) {
  if (actor.GuildId != guildId) {
    throw ApiError(status::kForbidden, "The character is not a member of this guild.");
  }
  // A captain (1) passes when Captain is asked for and fails when Leader (2) is. Passing Member
  // makes this a pure membership test.
  if (actor.Role < atLeast) {
    throw ApiError(status::kForbidden, atLeast == GuildRole::Leader
                                           ? "Only the guild leader may do this."
                                           : "Only the guild leader or a captain may do this.");
  }
}

// The other member a request names, who must be in the same guild and not be the actor.
Membership RequireOtherMember(FunctionContext& context, const Json& request,
                              const Membership& actor, int64_t guildId) {
  const Membership member = MembershipOf(context, request["MemberPlayerId"].get<int32_t>());
  if (member.GuildId != guildId) {
    throw ApiError(status::kNotFound, "That character is not a member of this guild.");
  }
  if (member.PlayerId == actor.PlayerId) {
    throw ApiError(status::kBadRequest, "A character cannot do this to itself.");
  }
  return member;
}

// Returns the trimmed name, and callers must store that one, since it is the one that was checked.
std::string RequireFreeGuildName(FunctionContext& context, const std::string& wanted,
                                 int64_t exceptGuildId) {
  const std::string name = Trim(wanted);
  if (!IsValidName(name)) {
    throw ApiError(status::kBadRequest,
                   "The guild name may hold only letters and single spaces, 3 to 30 of them.");
  }
  // The name column ignores ASCII case, so "Wolves" collides with "wolves". Leaving out
  // exceptGuildId lets a guild change just the case of its own name; a new guild passes 0, which
  // excludes nothing.
  if (context.Db.Query("SELECT 1 FROM guilds WHERE name = ? AND id <> ?", name, exceptGuildId)
          .Step()) {
    // The answer carries the same two fields as a successful CreateGuild, with AlreadyExists set.
    throw ApiError(status::kConflict, "A guild named " + name + " already exists.",
                   Json{{"GuildId", 0}, {"AlreadyExists", true}});
  }
  return name;
}

// Resets the role together with the guild, so no rank is carried into the next one. The join date
// and the kill and death counts stay in the row.
void ClearMembership(FunctionContext& context, int64_t playerId) {
  context.Db.Query("UPDATE players SET guild_id = NULL, guild_role = 0 WHERE id = ?", playerId)
      .Run();
}

Answer CreateGuild(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  // A character belongs to one guild at most, as the player row has room for a single guild_id.
  if (actor.GuildId != 0) throw ApiError(status::kConflict, "The character is already in a guild.");
  const std::string name = RequireFreeGuildName(context, request["Name"].get<std::string>(), 0);
  context.Db
      .Query("INSERT INTO guilds (name, leader_player_id, created_at) VALUES (?, ?, ?)", name,
             actor.PlayerId, context.Now)
      .Run();
  // Has to be read before any other INSERT on this connection, which would replace the value.
  const int64_t guildId = context.Db.LastInsertId();
  // The founder's row must get the Leader role to match leader_player_id in the new guild row.
  context.Db
      .Query("UPDATE players SET guild_id = ?, guild_role = ?, guild_joined_at = ? WHERE id = ?",
             guildId, static_cast<int32_t>(GuildRole::Leader), context.Now, actor.PlayerId)
      .Run();
  transaction.Commit();
  return Answer::One({{"GuildId", guildId}, {"AlreadyExists", false}});
}

Answer ChangeGuildName(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  RequireRole(actor, guildId, GuildRole::Leader);
  const std::string name =
      RequireFreeGuildName(context, request["NewName"].get<std::string>(), guildId);
  context.Db.Query("UPDATE guilds SET name = ? WHERE id = ?", name, guildId).Run();
  transaction.Commit();
  return Answer::None();
}

Answer DeleteGuild(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  RequireRole(actor, guildId, GuildRole::Leader);
  // Runs before the DELETE because the foreign key would clear only guild_id, leaving old roles
  // behind, and afterwards the members could no longer be found by guild.
  context.Db.Query("UPDATE players SET guild_id = NULL, guild_role = 0 WHERE guild_id = ?", guildId)
      .Run();
  context.Db.Query("DELETE FROM guilds WHERE id = ?", guildId).Run();
  transaction.Commit();
  return Answer::None();
}

Answer LeaveGuild(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  // Member is the lowest role, so this only checks that the actor belongs to the guild.
  RequireRole(actor, guildId, GuildRole::Member);
  // A leader who left would leave leader_player_id naming someone outside the guild.
  if (actor.Role == GuildRole::Leader) {
    throw ApiError(status::kForbidden, "The guild leader cannot leave; delete the guild instead.");
  }
  ClearMembership(context, actor.PlayerId);
  transaction.Commit();
  return Answer::None();
}

Answer AddMemberToGuild(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership inviter = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  RequireRole(inviter, guildId, GuildRole::Captain);
  const Membership joiner = MembershipOf(context, request["MemberPlayerId"].get<int32_t>());
  // Refuses members of this guild as well as of others, so adding someone twice cannot reset their
  // role or join date.
  if (joiner.GuildId != 0)
    throw ApiError(status::kConflict, "That character is already in a guild.");
  context.Db
      .Query("UPDATE players SET guild_id = ?, guild_role = ?, guild_joined_at = ? WHERE id = ?",
             guildId, static_cast<int32_t>(GuildRole::Member), context.Now, joiner.PlayerId)
      .Run();
  transaction.Commit();
  return Answer::None();
}

Answer RemoveMemberFromGuild(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  RequireRole(actor, guildId, GuildRole::Captain);
  const Membership member = RequireOtherMember(context, request, actor, guildId);
  // Only the leader is protected here; a captain may remove another captain.
  if (member.Role == GuildRole::Leader) {
    throw ApiError(status::kForbidden, "The guild leader cannot be removed.");
  }
  ClearMembership(context, member.PlayerId);
  transaction.Commit();
  return Answer::None();
}

Answer ChangeGuildMemberRole(FunctionContext& context, const Json& request) {
  Transaction transaction(context.Db);
  const Membership actor = Actor(context, request);
  const int64_t guildId = RequireGuild(context, request);
  // Since RequireOtherMember refuses the actor itself, the leader cannot lower their own role and
  // leave the guild without one.
  RequireRole(actor, guildId, GuildRole::Leader);
  const Membership member = RequireOtherMember(context, request, actor, guildId);
  const int32_t newRole = request["NewRole"].get<int32_t>();
  // Checked on the raw number before anything is stored. Leader is not accepted, as that would
  // create a second leader while the guild row still names the first.
  if (newRole != static_cast<int32_t>(GuildRole::Member) &&
      newRole != static_cast<int32_t>(GuildRole::Captain)) {
    throw ApiError(status::kBadRequest, "The new role must be 0 (Member) or 1 (Captain).");
  }
  context.Db.Query("UPDATE players SET guild_role = ? WHERE id = ?", newRole, member.PlayerId)
      .Run();
  transaction.Commit();
  return Answer::None();
}

// A client asks with the token it signed in with, which the server's saves have since replaced:
// a stale token of a member is accepted for this read.
Answer GetGuildMembers(FunctionContext& context, const Json& request) {
  const Membership actor = Actor(context, request, TokenAge::StaleAllowed);
  const int64_t guildId = RequireGuild(context, request);
  RequireRole(actor, guildId, GuildRole::Member);

  // The inner join gives no row when the leader's player row is gone, although the guild exists;
  // that case is answered below.
  auto guild = context.Db.Query(
      "SELECT g.name, g.leader_player_id, p.name, g.created_at FROM guilds g"
      " JOIN players p ON p.id = g.leader_player_id WHERE g.id = ?",
      guildId);
  if (!guild.Step()) throw ApiError(status::kNotFound, "The guild has no leader.");
  Json result = Json::object();
  // Ages are whole days, rounded down: 200000 seconds after founding gives 2.
  result["Guild"] = {{"GuildName", guild.Text(0)},
                     {"GuildLeaderPlayerId", guild.Int(1)},
                     {"GuildLeaderPlayerName", guild.Text(2)},
                     {"GuildAge", (context.Now - guild.Int(3)) / 86400}};
  result["Members"] = Json::array();
  // Sorting by role downward puts the leader first, then captains, then members, each group by
  // name.
  auto members = context.Db.Query(
      "SELECT id, name, level, player_class_id, guild_role, guild_kills, guild_deaths,"
      " guild_joined_at FROM players WHERE guild_id = ? ORDER BY guild_role DESC, name",
      guildId);
  while (members.Step()) {
    result["Members"].push_back(
        {{"PlayerId", members.Int(0)},
         {"PlayerName", members.Text(1)},
         {"PlayerLevel", members.Int(2)},
         {"PlayerClassId", members.Int(3)},
         {"PlayerGuildRole", members.Int(4)},
         {"PlayerGuildKills", members.Int(5)},
         {"PlayerGuildDeaths", members.Int(6)},
         {"PlayerGuildJoinedDays", (context.Now - members.Int(7)) / 86400}});
  }
  return Answer::One(std::move(result));
}

}  // namespace

// Changes are open to the server alone, while the member list is the one function meant for
// clients.
std::vector<BackendFunction> GuildFunctions() {
  return {
      {"CreateGuildFunction", Caller::Server, &records::ApiCreateGuildResource, CreateGuild},
      {"ChangeGuildNameFunction", Caller::Server, &records::ApiChangeGuildNameResource,
       ChangeGuildName},
      {"DeleteGuildFunction", Caller::Server, &records::ApiDeleteGuildResource, DeleteGuild},
      {"LeaveGuildFunction", Caller::Server, &records::ApiLeaveGuildResource, LeaveGuild},
      {"AddMemberToGuildFunction", Caller::Server, &records::ApiAddMemberToGuildResource,
       AddMemberToGuild},
      {"RemoveMemberFromGuildFunction", Caller::Server, &records::ApiRemoveMemberFromGuildResource,
       RemoveMemberFromGuild},
      {"ChangeGuildMemberRoleFunction", Caller::Server, &records::ApiChangeGuildMemberRoleResource,
       ChangeGuildMemberRole},
      {"GetGuildMembersFunction", Caller::Client, &records::ApiGetGuildMembersResource,
       GetGuildMembers},
  };
}

}  // namespace devbackend
