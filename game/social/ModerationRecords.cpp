/*
 * Pairs each member of the two moderation records with its JSON key; the keys are literals, so
 * renaming a member leaves the name on the wire as it was.
 */
#include "game/social/ModerationRecords.h"

#include "game/core/ApiRecordJson.h"

namespace game {

template <typename F>
void Fields(ApiSetPlayerMuteEndDateResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ServerSecretKey", r.ServerSecretKey);
  f("MuteEndDate", r.MuteEndDate);
}

template <typename F>
void Fields(ApiSetPlayerBanResource& r, F&& f) {
  f("Jwt", r.Jwt);
  f("ServerSecretKey", r.ServerSecretKey);
  f("PlayerName", r.PlayerName);
  f("BanReason", r.BanReason);
  f("BanUntil", r.BanUntil);
}

EMBERVEIL_MODERATION_RECORDS(EMBERVEIL_API_RECORD_JSON)

}  // namespace game
