#include "game/combat/PlayerCombatModule.h"

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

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
