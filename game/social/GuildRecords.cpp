/*
 * Gives each guild record a Fields template that hands its members, with their names, to a
 * visitor, and then expands the JSON macro over the guild record list. Requests carry a Jwt and,
 * apart from creation, a GuildId; results carry neither a Jwt nor any request field they would
 * have to repeat.
 */
#include "game/social/GuildRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

template <typename F>
void Fields(ApiCreateGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("Name", r.Name);
}

template <typename F>
void Fields(ApiCreateGuildResult& r, F&& f) {
  f("GuildId", r.GuildId);
  f("AlreadyExists", r.AlreadyExists);
}

// The guild is picked by GuildId, so the current name is not part of a rename.
template <typename F>
void Fields(ApiChangeGuildNameResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("NewName", r.NewName);
}

template <typename F>
void Fields(ApiDeleteGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiLeaveGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiGetGuildMembersResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
}

template <typename F>
void Fields(ApiAddMemberToGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
}

template <typename F>
void Fields(ApiRemoveMemberFromGuildResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
}

// The role travels as two separate fields, NewRole and NewRoleName; nothing here derives one from
// the other or checks that they agree.
template <typename F>
void Fields(ApiChangeGuildMemberRoleResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("GuildId", r.GuildId);
  f("MemberPlayerId", r.MemberPlayerId);
  f("NewRole", r.NewRole);
  f("NewRoleName", r.NewRoleName);
}

template <typename F>
void Fields(ApiGuildInfoResult& r, F&& f) {
  f("GuildName", r.GuildName);
  f("GuildLeaderPlayerId", r.GuildLeaderPlayerId);
  f("GuildLeaderPlayerName", r.GuildLeaderPlayerName);
  f("GuildAge", r.GuildAge);
}

template <typename F>
void Fields(ApiGuildMemberResult& r, F&& f) {
  f("PlayerId", r.PlayerId);
  f("PlayerName", r.PlayerName);
  f("PlayerLevel", r.PlayerLevel);
  f("PlayerClassId", r.PlayerClassId);
  f("PlayerGuildRole", r.PlayerGuildRole);
  f("PlayerGuildKills", r.PlayerGuildKills);
  f("PlayerGuildDeaths", r.PlayerGuildDeaths);
  f("PlayerGuildJoinedDays", r.PlayerGuildJoinedDays);
}

// Guild and Members are each passed whole under one name, so their contents stay nested instead of
// being flattened into this record.
template <typename F>
void Fields(ApiGetGuildMembersResult& r, F&& f) {
  f("Guild", r.Guild);
  f("Members", r.Members);
}

EMBERVEIL_GUILD_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
