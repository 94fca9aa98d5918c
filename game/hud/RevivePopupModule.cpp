/*
 * Polls the local character every frame and matches the popup to its state; the buttons send
 * commands and hide nothing themselves. The character is looked up anew for each use, and with
 * none there the popup hides and the buttons do nothing.
 */
#include "game/hud/RevivePopupModule.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/hud/KitText.h"
#include "game/hud/ToastPopupModule.h"

namespace game {

namespace {

bool PvPServer(const PlayerStatsModule& stats) {
  const auto* standing = stats.GetComponent<IPlayerStanding>();
  // A character without a standing component counts as not PvP, so gem revival is offered.
  return standing && standing->CurrentServerType() == ServerType::PvP;
}

}  // namespace

void RevivePopupModule::Start() {
  if (gemReviveButtonLabel)
    gemReviveButtonLabel->SetText(fmt::format("{}x", GameSettings::ReviveGemPrice));
}

PlayerStatsModule* RevivePopupModule::LocalStats() const {
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  return player ? player->GetComponent<PlayerStatsModule>() : nullptr;
}

void RevivePopupModule::Update() {
  PlayerStatsModule* stats = LocalStats();
  // Alive counts only once clientLoaded is set, so a character still loading does not bring the
  // popup up.
  const bool dead = stats && stats->clientLoaded && !stats->Alive.Value();
  // Acting only on a change keeps Show from setting the texts again every frame; the button and
  // description follow the server type as read when the popup comes up.
  if (dead && !shown())
    Show();
  else if (!dead && shown())
    Hide();
}

bool RevivePopupModule::shown() const { return containerObject && containerObject->activeSelf(); }

void RevivePopupModule::Show() {
  PlayerStatsModule* stats = LocalStats();
  if (!stats) return;
  const bool pvp = PvPServer(*stats);
  if (gemReviveButtonObject) gemReviveButtonObject->SetActive(!pvp);
  if (reviveInfoText)
    reviveInfoText->SetText(
        Translate(engine(), pvp ? "pvp_revive_popup_description" : "pve_revive_popup_description"));
  if (containerObject) containerObject->SetActive(true);
}

void RevivePopupModule::Hide() {
  if (containerObject) containerObject->SetActive(false);
}

void RevivePopupModule::OnReviveButtonClick() {
  PlayerStatsModule* stats = LocalStats();
  // The server type is checked again here, although Show already hides the button on a PvP server.
  if (!stats || PvPServer(*stats)) return;
  const auto* inventory = stats->GetComponent<IPlayerInventory>();
  const int64_t gems =
      inventory ? inventory->GetQuantity(ItemIdentifier::Gem, StarRankIdentifier::None, 0, 0) : 0;
  if (gems < GameSettings::ReviveGemPrice) {
    if (auto* toast = engine().FindObjectOfType<ToastPopupModule>(true))
      toast->ShowErrorPopup(Translate(engine(), "insufficient_gems_message"), kToastSeconds);
    return;
  }
  // The popup goes when the character stands again, not now: the server may still refuse.
  stats->Cmd<&PlayerStatsModule::CmdReviveUsingGems>();
}

void RevivePopupModule::OnRespawnButtonClick() {
  if (PlayerStatsModule* stats = LocalStats()) stats->Cmd<&PlayerStatsModule::CmdRespawnPlayer>();
}

}  // namespace game
