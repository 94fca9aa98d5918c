/*
 * Translates the character's state into calls on the animation driver, which it adds to the object
 * when there is none. Update chooses walk or idle every frame, LateUpdate passes on changes of
 * invisibility, and Animate serves requests from other code. Awake looks up the neighbouring
 * modules once; one that is missing stays null and what depends on it is skipped.
 */
#include "game/presentation/PlayerAnimationModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/presentation/PlayerAnimationDriver.h"

namespace game {

void PlayerAnimationModule::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    engine().Destroy(*this);  // a dedicated server draws nothing
    return;
  }
  driver_ = GetComponent<PlayerAnimationDriver>();
  if (!driver_) driver_ = &gameObject().AddComponent<PlayerAnimationDriver>();
  movement_ = GetComponent<PlayerMovementModule>();
  stats_ = GetComponent<PlayerStatsModule>();
  combat_ = GetComponent<PlayerCombatModule>();
  conditions_ = GetComponent<ConditionModule>();
}

void PlayerAnimationModule::Animate(AnimationType type) {
  if (!driver_) return;
  switch (type) {
    case AnimationType::Idle:
      return driver_->AnimateIdle();
    case AnimationType::Walk:
      return driver_->AnimateWalk();
    case AnimationType::Attack:
      // The turn comes before the attack because the driver reads the facing as the one-shot
      // starts, to measure its frames.
      TurnTowardMainTarget();
      return driver_->AnimateAttack();
    case AnimationType::Cast:
      TurnTowardMainTarget();
      return driver_->AnimateCast();
    case AnimationType::Death:
      return driver_->AnimateDeath();
  }
  // Every case returns, so only a value outside them gets here.
  engine::Log::Error("{}: no animation of kind {}", gameObject().name(), static_cast<int>(type));
}

void PlayerAnimationModule::PauseAnimations() {
  if (driver_) driver_->paused = true;
}
void PlayerAnimationModule::ResumeAnimations() {
  if (driver_) driver_->paused = false;
}
bool PlayerAnimationModule::paused() const { return driver_ && driver_->paused; }

void PlayerAnimationModule::TurnTowardMainTarget() {
  if (!movement_ || !combat_) return;
  const auto* target = combat_->MainTarget.Get();
  // Without a target the character keeps the direction it had.
  if (!target) return;
  movement_->Direction =
      GameUtilities::FindTargetDirection(transform().position(), target->transform().position());
}

void PlayerAnimationModule::Update() {
  // A loop request would clear the driver's lying-dead state, so none is made while the character
  // is dead. Without a statistics module it counts as alive.
  if (!driver_ || (stats_ && !stats_->Alive.Value())) return;
  const double now = engine().time().time;
  if (movement_ && movement_->IsMoving) {
    driver_->AnimateWalk();
    lastMoveTime_ = now;
  } else if (now - lastMoveTime_ >= kIdleDelay) {
    // After a last move at 10.00 s, nothing is asked at 10.03 and the walk goes on; at 10.06 it
    // turns idle. The start value far in the past makes a character that has never moved idle at
    // once.
    driver_->AnimateIdle();
  }
}

void PlayerAnimationModule::LateUpdate() {
  if (!driver_) return;
  const bool invisible = conditions_ && conditions_->Invisible.Value();
  // The layers are told only when the state flips. Whether this is the local player is looked up
  // at that moment, not remembered from Awake.
  if (invisible == invisible_) return;
  invisible_ = invisible;
  if (!invisible) return driver_->BecomeVisible();
  const auto* identity = GetComponent<engine::net::NetworkIdentity>();
  if (identity && identity->isLocalPlayer())
    driver_->BecomeTranslucent();
  else
    driver_->BecomeInvisible();
}

}  // namespace game
