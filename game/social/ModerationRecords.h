#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ApiRecords.h"

// Backend records of mutes and bans (dates as "yyyy-MM-dd HH:mm:ss", universal time).

namespace game {

struct ApiSetPlayerMuteEndDateResource {
  std::string Jwt;
  std::string ServerSecretKey;
  std::string MuteEndDate;
};

struct ApiSetPlayerBanResource {
  std::string Jwt;  // the acting game master's
  std::string ServerSecretKey;
  std::string PlayerName;
  std::string BanReason;
  std::string BanUntil;
};

// Each record of this file, once.
#define EMBERVEIL_MODERATION_RECORDS(X) \
  X(ApiSetPlayerMuteEndDateResource)    \
  X(ApiSetPlayerBanResource)
EMBERVEIL_MODERATION_RECORDS(EMBERVEIL_API_RECORD_DECLARE)

}  // namespace game
