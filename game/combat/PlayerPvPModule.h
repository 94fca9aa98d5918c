#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/WireRecords.h"

namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

struct ApiPlayerKillResource;
struct ApiPlayerPvPStatsResource;
struct ApiPlayerResult;

// Player-versus-player standing of a character: whether it fights players, its skull and skull
// timers, and its kills. Every observer receives them.
class PlayerPvPModule final : public engine::net::NetworkBehaviour,
                              public PlayerRecordPart,
                              public IPlayerStanding {
 public:
  // The other observers follow the skull timers half a minute at a time (TickSkullTimers).
  PlayerPvPModule() { lazyInterval = 30; }

  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  engine::net::SyncList<KillData> Kills{this};

  // Change bits in declaration order: PvPEnabled 1 ... ServerType 32. Timers in seconds; they
  // may run below 0 while not in use.
  engine::net::SyncVar<bool> PvPEnabled{this, &PlayerPvPModule::OnPvPEnabled};
  engine::net::SyncVar<game::SkullStatus> SkullStatus{this};
  engine::net::SyncVar<int32_t> WhiteSkullTimer{this};
  engine::net::SyncVar<int32_t> RedSkullTimer{this};
  engine::net::SyncVar<int32_t> BlackSkullTimer{this};
  engine::net::SyncVar<game::ServerType> ServerType{this};

  game::SkullStatus CurrentSkull() const override { return SkullStatus; }
  bool PvPSwitchedOn() const override { return PvPEnabled; }
  game::ServerType CurrentServerType() const override { return ServerType; }

  // Server.
  void AddKill(const std::string& victimName, int32_t victimLevel, bool unjustified,
               engine::DateTime killTime) override;
  // Server, on a killer: unjustified kills of the last day, week and month raise a red or black
  // skull; anything else, a justified kill included, a white one.
  void UpdateStatusFromKills(bool unjustified) override;
  // Server. A white skull never lowers a red or black one; its timer restarts in every case.
  void EnterWhiteSkull() override;
  void EnterRedSkull();
  void EnterBlackSkull();
  // Server: only a white skull goes.
  void RemoveWhiteSkull() override;

  // Server, at login: server type, kills, skull and timers as saved; red and black skull time
  // ran on while the character was offline. Throws std::invalid_argument naming a kill time
  // that is not a date, before anything changes.
  void LoadStanding(const ApiPlayerResult& player, const std::vector<ApiPlayerKillResource>& kills);
  // The save's standing, timers at 0 or more, and kills with their times as texts.
  ApiPlayerPvPStatsResource PvPStatsRecord() const;
  std::vector<ApiPlayerKillResource> KillRecords() const;

  // Kill times as the backend stores them, "yyyy-MM-dd HH:mm:ss" in universal time; reading
  // also takes the ISO form with a "T".
  static std::string FormatKillTime(const engine::DateTime& time);
  static std::optional<engine::DateTime> ParseKillTime(std::string_view text);

  // Network surface, from the owner. Enabling needs a PvP server and level PvPRequiredLevel;
  // disabling always goes through.
  void CmdEnablePvP();
  void CmdDisablePvP();
  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerPvPModule>& calls);

  static constexpr float skullTimerInterval = 1.0f;

 protected:
  void Update() override;

 private:
  // The owner's toast on switching.
  void OnPvPEnabled(bool oldValue, bool newValue);
  // Once a second: every timer runs down, and a skull whose own timer ran out steps down.
  void TickSkullTimers();
  // The map confiner's rule comes with the map areas; until then every map allows PvP.
  bool MapForbidsPvP() const { return false; }

  double lastSkullTimerUpdate_ = 0;
};

}  // namespace game
