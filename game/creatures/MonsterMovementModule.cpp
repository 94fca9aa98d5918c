/*
 * On a client that is not also the server, turns the object's position changes into a facing and a
 * moving flag. The reference position advances only when a move reaches the threshold, so slower
 * drift adds up until it counts.
 */
#include "game/creatures/MonsterMovementModule.h"

#include "engine/core/GameObject.h"
#include "game/core/GameUtilities.h"

namespace game {

void MonsterMovementModule::OnStartClient() {
  if (isServer()) return;
  lastMovePosition_ = transform().position();
}

void MonsterMovementModule::Update() {
  if (isServer() || !isClient()) return;
  const engine::Vector2 now = transform().position();
  if (engine::Vector2::Distance(now, lastMovePosition_) >= moveThreshold) {
    IsMoving = true;
    Direction = GameUtilities::FindTargetDirection(lastMovePosition_, now);
    lastMovePosition_ = now;
  } else {
    IsMoving = false;
  }
}

}  // namespace game
