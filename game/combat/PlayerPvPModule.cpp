/*
 * Keeps a character's kills, skull and skull timers on the server and turns them into synchronised
 * state. Login fills them from the saved record through LoadStanding, and saving turns them back
 * into record form. In between, kills raise the skull through the Enter methods, which also
 * restart the matching timer, while Update counts the timers down and lowers the skull when its
 * own timer is spent. The owner's commands switch PvP on and off, and the change hook shows the
 * result on the owner's client.
 */
#include "game/combat/PlayerPvPModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"

namespace game {

namespace {

// Red and black skull time also passes while the character is away.
int32_t AfterOffline(int32_t timer, int32_t offlineSeconds) {
  // Subtracts in 64 bits, so extreme values cannot overflow before the clamp: a timer of 100 after
  // 250 seconds away gives -150, stored as 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{timer} - offlineSeconds, 0, INT32_MAX));
}

}  // namespace

// Only appends; the skull stays as it is until UpdateStatusFromKills counts the list, so a new
// kill must be added before that call to be counted.
void PlayerPvPModule::AddKill(const std::string& victimName, int32_t victimLevel, bool unjustified,
                              engine::DateTime killTime) {
  SERVER_ONLY();
  Kills.Add(KillData{.VictimName = victimName,
                     .VictimLevel = victimLevel,
                     .Unjustified = unjustified,
                     .KillTime = killTime});
}

void PlayerPvPModule::UpdateStatusFromKills(bool unjustified) {
  SERVER_ONLY();
  if (!unjustified) {
    EnterWhiteSkull();
    return;
  }
  const engine::DateTime now = engine::DateTime::UtcNow();
  int32_t day = 0, week = 0, month = 0;
  // The windows overlap: an unjustified kill three days old adds nothing to day but one to both
  // week and month, as each comparison adds 0 or 1.
  for (const KillData& kill : Kills) {
    if (!kill.Unjustified) continue;
    const double days = (now - kill.KillTime).TotalDays();
    day += days < 1;
    week += days < 7;
    month += days < 30;
  }
  // One window reaching its limit is enough, and black is tested before red, so counts that meet
  // both sets of limits give black.
  if (day >= GameSettings::BlackSkull24hKills || week >= GameSettings::BlackSkull7dKills ||
      month >= GameSettings::BlackSkull30dKills)
    EnterBlackSkull();
  else if (day >= GameSettings::RedSkull24hKills || week >= GameSettings::RedSkull7dKills ||
           month >= GameSettings::RedSkull30dKills)
    EnterRedSkull();
  else
    EnterWhiteSkull();
}

void PlayerPvPModule::EnterWhiteSkull() {
  SERVER_ONLY();
  // Inside the class the member SkullStatus hides the enum of the same name, hence the game::
  // qualifier on the type.
  if (SkullStatus == game::SkullStatus::NoSkull) SkullStatus = game::SkullStatus::WhiteSkull;
  WhiteSkullTimer = GameSettings::WhiteSkullCooldown;
}

void PlayerPvPModule::EnterRedSkull() {
  SERVER_ONLY();
  // A black skull is kept, but the red timer restarts even then.
  if (SkullStatus != game::SkullStatus::BlackSkull) SkullStatus = game::SkullStatus::RedSkull;
  RedSkullTimer = GameSettings::RedSkullCooldown;
}

void PlayerPvPModule::EnterBlackSkull() {
  SERVER_ONLY();
  SkullStatus = game::SkullStatus::BlackSkull;
  BlackSkullTimer = GameSettings::BlackSkullCooldown;
}

void PlayerPvPModule::RemoveWhiteSkull() {
  SERVER_ONLY();
  // Under a red or black skull the white timer is left alone too.
  if (SkullStatus != game::SkullStatus::WhiteSkull) return;
  SkullStatus = game::SkullStatus::NoSkull;
  WhiteSkullTimer = 0;
}

void PlayerPvPModule::LoadStanding(const ApiPlayerResult& player,
                                   const std::vector<ApiPlayerKillResource>& kills) {
  SERVER_ONLY();
  // Parsing finishes before the first member is written, so a bad time throws with the standing
  // untouched. The order is kept, so times[i] belongs to kills[i].
  std::vector<engine::DateTime> times;
  times.reserve(kills.size());
  for (const ApiPlayerKillResource& kill : kills) {
    std::optional<engine::DateTime> time = ParseKillTime(kill.KillTime);
    if (!time)
      throw std::invalid_argument(fmt::format("kill of '{}' has the time \"{}\", not a date",
                                              kill.VictimName, kill.KillTime));
    times.push_back(*time);
  }
  ServerType = static_cast<game::ServerType>(player.ServerType);
  for (std::size_t i = 0; i < kills.size(); ++i)
    AddKill(kills[i].VictimName, kills[i].VictimLevel, kills[i].Unjustified, times[i]);
  // Assigned directly, since the Enter methods would restart the timers at their full cooldown
  // instead of keeping the saved remainder.
  SkullStatus = static_cast<game::SkullStatus>(player.SkullStatus);
  WhiteSkullTimer = player.WhiteSkullTimer;
  RedSkullTimer = AfterOffline(player.RedSkullTimer, player.TotalOfflineSeconds);
  BlackSkullTimer = AfterOffline(player.BlackSkullTimer, player.TotalOfflineSeconds);
}

ApiPlayerPvPStatsResource PlayerPvPModule::PvPStatsRecord() const {
  return {.SkullStatus = static_cast<int32_t>(SkullStatus.Value()),
          .WhiteSkullTimer = std::max(0, WhiteSkullTimer.Value()),
          .RedSkullTimer = std::max(0, RedSkullTimer.Value()),
          .BlackSkullTimer = std::max(0, BlackSkullTimer.Value())};
}

std::vector<ApiPlayerKillResource> PlayerPvPModule::KillRecords() const {
  std::vector<ApiPlayerKillResource> records;
  records.reserve(Kills.size());
  for (const KillData& kill : Kills)
    records.push_back({.VictimName = kill.VictimName,
                       .VictimLevel = kill.VictimLevel,
                       .Unjustified = kill.Unjustified,
                       .KillTime = FormatKillTime(kill.KillTime)});
  return records;
}

std::string PlayerPvPModule::FormatKillTime(const engine::DateTime& time) {
  // Zero padding keeps the layout fixed, hour 7 becoming 07; fractions of a second are dropped.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(),
                     time.Hour(), time.Minute(), time.Second());
}

std::optional<engine::DateTime> PlayerPvPModule::ParseKillTime(std::string_view text) {
  std::string iso(text);
  // A ten-character date puts the separator at index 10. The size check comes first, so a shorter
  // text is not read past its end and goes to the parser unchanged.
  if (iso.size() > 10 && iso[10] == ' ') iso[10] = 'T';
  std::optional<engine::DateTime> time = engine::DateTime::TryParseIso(iso);
  if (!time) return std::nullopt;
  // Keeps the ticks and only marks them as universal time, so no time zone shift is applied to the
  // stored value.
  return engine::DateTime(time->Ticks(), engine::DateTimeKind::Utc);
}

void PlayerPvPModule::Update() {
  if (!isServer()) return;
  const double now = engine().time().time;
  if (now - lastSkullTimerUpdate_ < skullTimerInterval) return;
  // The mark moves to now, not on by one interval, so a long frame leads to one tick and not to a
  // burst of them.
  lastSkullTimerUpdate_ = now;
  TickSkullTimers();
}

// The countdown reaches the other observers now and then (lazyInterval) or with the next other
// change, rather than every player's every second to every observer of a crowd; the owner
// follows it second by second. A timer stops at 0, as it is saved: counting on below it would
// change every player's component every second for nothing.
void PlayerPvPModule::TickSkullTimers() {
  const auto tick = [](engine::net::SyncVar<int32_t>& timer) {
    if (timer.Value() > 0) timer.SetLazily(timer.Value() - 1);
  };
  tick(WhiteSkullTimer);
  tick(RedSkullTimer);
  tick(BlackSkullTimer);
  // Read after the ticks, so a timer going from 1 to 0 changes the skull in the same pass.
  const game::SkullStatus skull = SkullStatus.Value();
  if ((skull == game::SkullStatus::BlackSkull && BlackSkullTimer.Value() <= 0) ||
      (skull == game::SkullStatus::RedSkull && RedSkullTimer.Value() <= 0)) {
    // Red and black both step down to white, never straight to none. The white timer has been
    // running down under the higher skull, so it is refilled here; otherwise the white skull could
    // vanish a second later.
    SkullStatus = game::SkullStatus::WhiteSkull;
    WhiteSkullTimer = GameSettings::WhiteSkullCooldown;
  } else if (skull == game::SkullStatus::WhiteSkull && WhiteSkullTimer.Value() <= 0) {
    SkullStatus = game::SkullStatus::NoSkull;
  }
}

void PlayerPvPModule::CmdEnablePvP() {
  // A wrong server type, a missing stats component or too low a level ends the command silently,
  // with nothing changed.
  auto* stats = GetComponent<PlayerStatsModule>();
  if (ServerType.Value() != game::ServerType::PvP || !stats ||
      stats->Level.Value() < GameSettings::PvPRequiredLevel)
    return;
  if (auto* combat = GetComponent<IPlayerCombatState>())
    combat->SetLogoutBlock(static_cast<float>(GameSettings::LogoutBlockDuration));
  if (MapForbidsPvP()) {
    if (auto* player = GetComponent<PlayerModule>())
      player->Target<&PlayerModule::TargetShowErrorToastPopup>(
          std::string("pvp_not_allowed_in_map_message"), 3.0f,
          std::optional<std::vector<std::string>>{});
    return;
  }
  PvPEnabled = true;
}

void PlayerPvPModule::CmdDisablePvP() { PvPEnabled = false; }

void PlayerPvPModule::OnPvPEnabled(bool oldValue, bool newValue) {
  // Other observers receive the same change, so without the local player check they would see
  // toasts about someone else's switch.
  if (!isLocalPlayer() || oldValue == newValue) return;
  auto* player = GetComponent<PlayerModule>();
  if (!player) return;
  if (newValue)
    player->ShowErrorToastPopup("pvp_enabled_message", 3.0f, std::nullopt);
  else
    player->ShowSuccessToastPopup("pvp_disabled_message", 3.0f);
}

void PlayerPvPModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerPvPModule>& calls) {
  calls.Command<&PlayerPvPModule::CmdEnablePvP>("CmdEnablePvP");
  calls.Command<&PlayerPvPModule::CmdDisablePvP>("CmdDisablePvP");
}

bool PlayerPvPModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                               std::string&) {
  // A bad kill time leaves as the exception from LoadStanding, not through the error text or a
  // false result.
  LoadStanding(loaded.Player, loaded.Kills);
  return true;
}

void PlayerPvPModule::SaveTo(ApiSavePlayerResource& record) const {
  record.PvPStats = PvPStatsRecord();
  record.Kills = KillRecords();
}

}  // namespace game
