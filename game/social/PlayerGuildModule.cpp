/*
 * Moves guild data from the loaded character into synchronised fields and part of it back into the
 * save. LoadFrom fills all five fields through the server-only setters; the two Increase methods
 * then raise the counters one at a time.
 */
#include "game/social/PlayerGuildModule.h"

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerGuildModule::SetGuild(int32_t guildId, const std::string& guildName,
                                 game::GuildRole role) {
  SERVER_ONLY();
  GuildId = guildId;
  GuildName = guildName;
  GuildRole = role;
}

void PlayerGuildModule::SetGuildKillsAndDeaths(int32_t kills, int32_t deaths) {
  SERVER_ONLY();
  GuildKills = kills;
  GuildDeaths = deaths;
}

void PlayerGuildModule::IncreaseGuildKills() {
  SERVER_ONLY();
  GuildKills = GuildKills + 1;
}

void PlayerGuildModule::IncreaseGuildDeaths() {
  SERVER_ONLY();
  GuildDeaths = GuildDeaths + 1;
}

void PlayerGuildModule::OnGuildId(int32_t oldValue, int32_t newValue) {
  // The id reaches every observer, so this also runs for other players' characters; only the local
  // player's own change concerns the window.
  if (oldValue != newValue && isLocalPlayer()) RefreshGuildWindow();
}

void PlayerGuildModule::RefreshGuildWindow() {}

bool PlayerGuildModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  const ApiPlayerResult& p = loaded.Player;
  SetGuild(p.GuildId, p.GuildName, static_cast<game::GuildRole>(p.GuildRole));
  SetGuildKillsAndDeaths(p.GuildKills, p.GuildDeaths);
  return true;
}

void PlayerGuildModule::SaveTo(ApiSavePlayerResource& record) const {
  // Only the counters are saved; id, name and role are the backend's to change.
  record.GuildKills = GuildKills;
  record.GuildDeaths = GuildDeaths;
}

}  // namespace game
