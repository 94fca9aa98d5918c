#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/presentation/CharacterSheet.h"

namespace game {

class CharacterLayer;
class IMovementControl;

// The one clock of a character's drawing, on the player object: every layer (body, clothes,
// weapons) reads the animation, facing, walk speed and one-shot time from here, so all layers
// show the same frame. It alone holds and frees the character's movement during a one-shot.
class PlayerAnimationDriver final : public engine::Component {
 public:
  static constexpr float kWalkSpeed = 13;        // frames per second at level 0
  static constexpr float kOneShotGrace = 0.07f;  // a layer without frames stays hidden longer
  static constexpr float kCastDuration = 0.1f;
  static constexpr float kDeathDuration = 0.5f;
  static constexpr float kAttackDuration = 0.1f;

  // Nothing changes while paused (the animation component pauses it).
  bool paused = false;
  int32_t level = 1;  // read from the player's statistics where it has them
  // The facing without a movement component.
  game::Direction facing = game::Direction::Bottom;

  // 13 + min(min(level, 300) x 0.025, 30) frames per second, for every layer alike.
  float WalkSpeed() const;
  game::Direction Facing() const;

  void AnimateIdle() { Loop(LayerAnimation::Idle); }
  void AnimateWalk() { Loop(LayerAnimation::Walk); }
  void AnimateCast() { OneShot(LayerAnimation::Cast); }
  // Slash, thrust or shoot by the weapon in the main hand.
  void AnimateAttack();
  // Cuts short any one-shot.
  void AnimateDeath() { OneShot(LayerAnimation::Death); }
  // Lying dead: the last death frame of Bottom until the next animation.
  void SetAsDead();
  // Ignored while another one-shot plays, unless it is the death.
  void OneShot(LayerAnimation animation);

  void BecomeTranslucent();
  void BecomeVisible();
  void BecomeInvisible();
  void TransitionSpriteColor(engine::Color color);

  // The one-shot while one plays, else the looping animation.
  LayerAnimation animation() const { return oneShot_ ? oneShotAnimation_ : loop_; }
  bool playingOneShot() const { return oneShot_; }
  bool dead() const { return dead_; }
  // Seconds since the one-shot began.
  float oneShotElapsed() const;
  float oneShotDuration() const { return oneShotDuration_; }
  // Game seconds the looping animations count from.
  double clock() const;

  // Layers join when they start and leave when they go.
  void Join(CharacterLayer& layer);
  void Leave(CharacterLayer& layer);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Loop(LayerAnimation animation);
  void EndOneShot();
  void Hold();
  void Release();

  std::vector<CharacterLayer*> layers_;
  LayerAnimation loop_ = LayerAnimation::Idle;
  LayerAnimation oneShotAnimation_ = LayerAnimation::Idle;
  bool oneShot_ = false;
  bool dead_ = false;
  bool holding_ = false;
  double oneShotStart_ = 0;
  float oneShotDuration_ = 0;
};

}  // namespace game
