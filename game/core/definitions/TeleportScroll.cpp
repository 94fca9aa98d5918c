#include "game/core/definitions/TeleportScroll.h"

#include "game/core/definitions/PlayerContext.h"

namespace game {

bool TeleportScroll::UseOnServer(PlayerContext& player) const {
  // The effect shows even when the teleport is refused: the player sees the scroll was read.
  player.Core.RpcShowEffect(TeleportEffectId);
  if (player.Combat.IsLogoutBlocked()) {
    player.Core.TargetShowErrorToastPopup("you_cant_go_while_logout_blocked_message", 3.0f, {});
    return false;
  }
  std::string spot = player.Combat.GetRespawnSpot();
  player.Movement.TeleportToSpot(spot.empty() ? kDefaultRespawnSpot : spot);
  return true;
}

}  // namespace game
