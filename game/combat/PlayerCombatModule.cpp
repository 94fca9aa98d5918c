/*
 * Keeps the player's respawn spot, protection zone flag and logout block, and drives the combat
 * component's per-frame work. On the server, Update mirrors the targets, refills shield charges
 * and then counts the block down; a pure client only resolves pending targets. SetLogoutBlock
 * starts or extends the block that Update later ends through RemoveLogoutBlock.
 */
#include "game/combat/PlayerCombatModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerRecords.h"

namespace game {

// The default is applied only on reading; SaveTo writes the raw field, so an unset spot stays
// unset in the record.
std::string PlayerCombatModule::GetRespawnSpot() const {
  return RespawnSpot.empty() ? kDefaultRespawnSpot : RespawnSpot;
}

void PlayerCombatModule::SetRespawnSpot(const std::string& spotName) {
  SERVER_ONLY();
  RespawnSpot = spotName;
}

void PlayerCombatModule::SetOnProtectionZone(bool inside) {
  SERVER_ONLY();
  IsOnProtectionZone = inside;
}

void PlayerCombatModule::SetLogoutBlock(float seconds) {
  SERVER_ONLY();
  if (!connectionToClient()) return;
  const auto* standing = GetComponent<PlayerPvPModule>();
  if (!standing ||
      (!standing->PvPEnabled.Value() && standing->SkullStatus.Value() == SkullStatus::NoSkull))
    return;
  IsLogoutBlocked = true;
  // A shorter request never cuts a running block: with 30 seconds left, a call with 10 keeps 30.
  logoutBlockTime_ = std::max(logoutBlockTime_, seconds);
}

void PlayerCombatModule::RemoveLogoutBlock() {
  SERVER_ONLY();
  IsLogoutBlocked = false;
  logoutBlockTime_ = 0;
}

// Removing a disconnected character from the world when its block runs out comes with the rest
// of the logout rules. Only a block set with a duration runs out.
void PlayerCombatModule::Update() {
  if (!isServer()) {
    ResolvePendingTargets();
    return;
  }
  MirrorTargetsOnServer();
  RefillShieldCharges();
  if (!IsLogoutBlocked.Value() || logoutBlockTime_ <= 0) return;
  logoutBlockTime_ -= engine().time().deltaTime;
  if (logoutBlockTime_ <= 0) RemoveLogoutBlock();
}

void PlayerCombatModule::OnIsLogoutBlocked(bool /*oldValue*/, bool /*newValue*/) {}

bool PlayerCombatModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                  std::string&) {
  SetRespawnSpot(loaded.Player.RespawnSpot);
  return true;
}

void PlayerCombatModule::SaveTo(ApiSavePlayerResource& record) const {
  record.RespawnSpot = RespawnSpot;
}

}  // namespace game
