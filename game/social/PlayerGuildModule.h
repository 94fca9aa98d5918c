#pragma once
#include <cstdint>
#include <string>

#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace game {

// The character's guild membership. The backend owns the guilds; the server keeps only these
// fields on each online player.
class PlayerGuildModule final : public engine::net::NetworkBehaviour,
                                public PlayerRecordPart,
                                public IPlayerGuildCounts {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer, change bits in declaration order (1, 2, 4, 8, 16).
  engine::net::SyncVar<int32_t> GuildId{this, &PlayerGuildModule::OnGuildId};  // 0: no guild
  engine::net::SyncVar<std::string> GuildName{this};
  engine::net::SyncVar<game::GuildRole> GuildRole{this, game::GuildRole::Member};
  engine::net::SyncVar<int32_t> GuildKills{this};
  engine::net::SyncVar<int32_t> GuildDeaths{this};

  // Server.
  void SetGuild(int32_t guildId, const std::string& guildName, game::GuildRole role);
  void SetGuildKillsAndDeaths(int32_t kills, int32_t deaths);
  int32_t CurrentGuildId() const override { return GuildId; }
  // Server: one more kill or death of the guild in a fight between guilds.
  void IncreaseGuildKills() override;
  void IncreaseGuildDeaths() override;

 private:
  void OnGuildId(int32_t oldValue, int32_t newValue);
  // An open guild window fetches the guild again, behind its loading overlay; this comes with the
  // guild window.
  void RefreshGuildWindow();
};

}  // namespace game
