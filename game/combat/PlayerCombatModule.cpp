#include "game/combat/PlayerCombatModule.h"

#include "engine/net/SideGuards.h"

namespace game {

std::string PlayerCombatModule::GetRespawnSpot() const {
  return RespawnSpot.empty() ? kDefaultRespawnSpot : RespawnSpot;
}

void PlayerCombatModule::SetRespawnSpot(const std::string& spotName) {
  SERVER_ONLY();
  RespawnSpot = spotName;
}

void PlayerCombatModule::OnIsLogoutBlocked(bool /*oldValue*/, bool /*newValue*/) {}

}  // namespace game
