#pragma once
#include "engine/core/Component.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/Identifiers.h"

namespace game {

class ConditionModule;
class PlayerAnimationDriver;
class PlayerCombatModule;
class PlayerMovementModule;
class PlayerStatsModule;

// Client: what the character's layers play. Walking while the character moves, idle once it has
// stood still a moment, the attacks and casts the fight asks for (turned toward the main target
// first), and its look while invisible: see-through to its own player, gone for the others.
class PlayerAnimationModule final : public engine::Component, public IPlayerAnimation {
 public:
  // Standing still this long (seconds) before the idle frame: a character is not seen to stop
  // between two physics steps of one walk.
  static constexpr double kIdleDelay = 0.05;

  // An unknown kind (a number from the wire) is logged and ignored.
  void Animate(AnimationType type) override;
  void PauseAnimations();
  void ResumeAnimations();
  bool paused() const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void TurnTowardMainTarget();

  PlayerAnimationDriver* driver_ = nullptr;
  PlayerMovementModule* movement_ = nullptr;
  const PlayerStatsModule* stats_ = nullptr;
  const PlayerCombatModule* combat_ = nullptr;
  const ConditionModule* conditions_ = nullptr;
  double lastMoveTime_ = -1e9;
  bool invisible_ = false;
};

}  // namespace game
