/*
 * Keeps one looping animation and at most one one-shot on top of it, timed by the engine's clock.
 * Requests go through Loop and OneShot, which both ignore them while paused; OneShot asks the
 * joined layers how long it must last. Update ends the one-shot when that time is up, which
 * uncovers the loop chosen meanwhile. Hold and Release share holding_, so repeated calls stop or
 * resume the movement only once.
 */
#include "game/presentation/PlayerAnimationDriver.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/IMovementControl.h"
#include "game/core/PlayerStatsModule.h"
#include "game/presentation/CharacterLayer.h"

namespace game {

float PlayerAnimationDriver::WalkSpeed() const {
  const int32_t capped = std::clamp(level, 0, 300);
  // Level 100 gives 13 + 2.5 = 15.5 frames per second, level 300 and above 20.5, and a negative
  // level counts as 0.
  return kWalkSpeed + std::min(static_cast<float>(capped) * 0.025f, 30.0f);
}

game::Direction PlayerAnimationDriver::Facing() const {
  const auto* movement = GetComponent<IMovementControl>();
  return movement ? movement->Facing() : facing;
}

void PlayerAnimationDriver::AnimateAttack() {
  const auto* equipped = GetComponent<IEquippedTypes>();
  const auto weapon = equipped ? equipped->EquippedType(EquipmentSlot::MainHand) : EquipmentType{};
  switch (weapon) {
    case EquipmentType::Spear:
    case EquipmentType::Staff:
      OneShot(LayerAnimation::Thrust);
      break;
    case EquipmentType::Bow:
      OneShot(LayerAnimation::Shoot);
      break;
    default:  // swords, shields, grimoires and empty hands
      OneShot(LayerAnimation::Slash);
      break;
  }
}

void PlayerAnimationDriver::SetAsDead() {
  // animation() prefers a running one-shot, so it has to end first; ending it also frees the
  // movement. This works while paused too.
  if (oneShot_) EndOneShot();
  dead_ = true;
}

void PlayerAnimationDriver::Loop(LayerAnimation animation) {
  if (paused) return;
  // Stored even during a one-shot, so the character goes straight to the latest loop afterwards.
  // Any accepted loop request also lifts the lying-dead state.
  loop_ = animation;
  dead_ = false;
}

void PlayerAnimationDriver::OneShot(LayerAnimation animation) {
  if (paused) return;
  const bool death = animation == LayerAnimation::Death;
  // An attack asked for during another is dropped, not queued. A death restarts the clock even
  // over a running death.
  if (oneShot_ && !death) return;
  dead_ = false;
  const auto facingNow = Facing();
  float duration = 0;
  bool anyFrames = false;
  // The slowest layer sets the length: layers of 0.1 and 0.3 seconds give 0.3. Layers that are not
  // loaded or not in use have no say, and if none is left the duration is 0 and the next Update
  // ends the one-shot.
  for (auto* layer : layers_) {
    if (!layer->loaded() || !layer->ShouldAnimate()) continue;
    duration = std::max(duration, layer->OneShotDuration(animation, facingNow));
    anyFrames = anyFrames || layer->HasFrames(animation, facingNow);
  }
  oneShot_ = true;
  oneShotAnimation_ = animation;
  oneShotStart_ = gameObject().engine().time().time;
  oneShotDuration_ = duration;
  // Movement stops only when some layer has frames to show; otherwise the character would stand
  // still for nothing visible.
  if (anyFrames)
    Hold();
  else
    Release();  // a death cutting short an attack that held the movement
}

void PlayerAnimationDriver::BecomeTranslucent() {
  for (auto* layer : layers_) layer->BecomeTranslucent();
}
void PlayerAnimationDriver::BecomeVisible() {
  for (auto* layer : layers_) layer->BecomeVisible();
}
void PlayerAnimationDriver::BecomeInvisible() {
  for (auto* layer : layers_) layer->BecomeInvisible();
}
void PlayerAnimationDriver::TransitionSpriteColor(engine::Color color) {
  for (auto* layer : layers_) layer->TransitionSpriteColor(color);
}

float PlayerAnimationDriver::oneShotElapsed() const {
  return oneShot_ ? static_cast<float>(gameObject().engine().time().time - oneShotStart_) : 0.0f;
}

double PlayerAnimationDriver::clock() const { return gameObject().engine().time().time; }

void PlayerAnimationDriver::Join(CharacterLayer& layer) {
  // A layer joining twice is kept once, so visibility and colour calls reach it once.
  if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end()) layers_.push_back(&layer);
}

void PlayerAnimationDriver::Leave(CharacterLayer& layer) { std::erase(layers_, &layer); }

void PlayerAnimationDriver::Update() {
  if (const auto* stats = GetComponent<PlayerStatsModule>()) level = stats->Level;
  if (oneShot_ && oneShotElapsed() >= oneShotDuration_) EndOneShot();
}

void PlayerAnimationDriver::OnDisable() {
  // Update is what normally ends a one-shot, so disabling has to do it here or the movement could
  // stay stopped.
  if (oneShot_) EndOneShot();
  Release();
}

void PlayerAnimationDriver::EndOneShot() {
  oneShot_ = false;
  Release();
}

void PlayerAnimationDriver::Hold() {
  if (holding_) return;
  if (auto* movement = GetComponent<IMovementControl>()) movement->StopMovements();
  // Set even without a movement component, so that the later Release stays paired with this call.
  holding_ = true;
}

void PlayerAnimationDriver::Release() {
  if (!holding_) return;
  holding_ = false;
  if (auto* movement = GetComponent<IMovementControl>()) movement->ResumeMovements();
}

}  // namespace game
