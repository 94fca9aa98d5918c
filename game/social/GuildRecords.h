/*
 * Plain data for guild requests to the backend and the answers to them. Every Resource struct
 * carries a Jwt beside the arguments of its action, while the Result structs hold what is read
 * back. Numbers start at 0 and flags at false, so a field nobody fills has a known value. A struct
 * added here also has to be entered in the list at the end.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ApiRecords.h"

// Backend records of the guild functions.

namespace game {

struct ApiCreateGuildResource {
  std::string Jwt;
  std::string Name;
};

struct ApiCreateGuildResult {
  // 0 means no guild, as in PlayerGuildModule, so a result nobody filled names none.
  int32_t GuildId = 0;
  bool AlreadyExists = false;
};

struct ApiChangeGuildNameResource {
  std::string Jwt;
  int32_t GuildId = 0;
  std::string NewName;
};

struct ApiDeleteGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiLeaveGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiGetGuildMembersResource {
  std::string Jwt;
  int32_t GuildId = 0;
};

struct ApiAddMemberToGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
};

struct ApiRemoveMemberFromGuildResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
};

struct ApiChangeGuildMemberRoleResource {
  std::string Jwt;
  int32_t GuildId = 0;
  int32_t MemberPlayerId = 0;
  // The role goes as a number and again as text in NewRoleName; the struct does not tie the two,
  // so the code that fills it must keep them in agreement.
  int32_t NewRole = 0;
  std::string NewRoleName;
};

struct ApiGuildInfoResult {
  std::string GuildName;
  int32_t GuildLeaderPlayerId = 0;
  std::string GuildLeaderPlayerName;
  int32_t GuildAge = 0;  // days
};

struct ApiGuildMemberResult {
  int32_t PlayerId = 0;
  std::string PlayerName;
  int32_t PlayerLevel = 0;
  int32_t PlayerClassId = 0;
  int32_t PlayerGuildRole = 0;
  int32_t PlayerGuildKills = 0;
  int32_t PlayerGuildDeaths = 0;
  int32_t PlayerGuildJoinedDays = 0;
};

struct ApiGetGuildMembersResult {
  // Held once beside the list, not repeated in each member.
  ApiGuildInfoResult Guild;
  std::vector<ApiGuildMemberResult> Members;
};

// Each record of this file, once.
#define EMBERVEIL_GUILD_RECORDS(X)    \
  X(ApiCreateGuildResource)           \
  X(ApiCreateGuildResult)             \
  X(ApiChangeGuildNameResource)       \
  X(ApiDeleteGuildResource)           \
  X(ApiLeaveGuildResource)            \
  X(ApiGetGuildMembersResource)       \
  X(ApiAddMemberToGuildResource)      \
  X(ApiRemoveMemberFromGuildResource) \
  X(ApiChangeGuildMemberRoleResource) \
  X(ApiGuildInfoResult)               \
  X(ApiGuildMemberResult)             \
  X(ApiGetGuildMembersResult)
// Applies the declaring macro to each listed type; it stands inside the namespace and after the
// structs because the list uses their bare names.
EMBERVEIL_GUILD_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
