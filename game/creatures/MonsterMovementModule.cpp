#include "game/creatures/MonsterMovementModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameUtilities.h"

namespace game {

namespace {

// A copy further than this from the server's position jumps there instead of gliding.
constexpr float kSnapDistance = 3.0f;
// Glide speed, in units per second: faster than any monster walks.
constexpr float kGlideSpeed = 8.0f;

}  // namespace

void MonsterMovementModule::OnStartClient() {
  if (isServer()) return;
  transform().SetPosition(ServerPosition.Value());
  lastMovePosition_ = ServerPosition.Value();
}

void MonsterMovementModule::Teleported() {
  ServerPosition = engine::Vector2(transform().position());
}

void MonsterMovementModule::LateUpdate() {
  if (!isServer()) return;
  const engine::Vector2 here = transform().position();
  if (engine::Vector2::Distance(here, ServerPosition.Value()) >= sendThreshold || snap_) {
    ServerPosition = here;
    snap_ = false;
  }
}

void MonsterMovementModule::Update() {
  if (isServer() || !isClient()) return;
  const engine::Vector2 here = transform().position();
  const engine::Vector2 goal = ServerPosition.Value();
  const float gap = engine::Vector2::Distance(here, goal);
  if (gap > kSnapDistance) {
    transform().SetPosition(goal);
  } else if (gap > 0) {
    const float step = std::min(gap, kGlideSpeed * engine().time().deltaTime);
    const engine::Vector2 next = here + (goal - here) * (step / gap);
    transform().SetPosition(next);
  }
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
