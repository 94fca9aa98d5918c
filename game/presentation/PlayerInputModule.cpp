/*
 * Splits the local player's input by timing: FixedUpdate reads the axis, normalises it and hands
 * it to the movement, while Update watches for the action key. Both check for the local player on
 * each call, because that status can arrive after the component has started.
 */
#include "game/presentation/PlayerInputModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/client/InputController.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IActionTarget.h"
#include "game/core/PlayerMovementModule.h"

namespace game {

// Dividing by the length makes every direction equally fast: (1, 1) becomes about (0.71, 0.71),
// and a half-pushed stick at (0.5, 0) becomes (1, 0). The minimum also prevents division by zero.
engine::Vector2 PlayerInputModule::Normalise(engine::Vector2 axis) {
  const float length = axis.Magnitude();
  if (length <= kMinimumAxis) return {};
  return {axis.x / length, axis.y / length};
}

void PlayerInputModule::Awake() {
  movement_ = GetComponent<PlayerMovementModule>();
  combat_ = GetComponent<PlayerCombatModule>();
}

bool PlayerInputModule::IsLocalPlayer() const {
  const auto* identity = GetComponent<engine::net::NetworkIdentity>();
  return identity && identity->isLocalPlayer();
}

engine::Vector2 PlayerInputModule::ReadAxis() {
  auto& engine = this->engine();
  const engine::Vector2 keys = InputController::Of(engine).GetAxis();
  // Held keys win over the stick even on mobile; elsewhere the stick is never looked for.
  if (keys.x != 0 || keys.y != 0 || !GameSettings::Runtime(engine).IsMobile) return keys;
  // The scene is searched only while no stick is set, and the one found is kept.
  if (!joystick) joystick = engine.FindObjectOfType<engine::ui::Joystick>();
  return joystick ? joystick->Direction() : engine::Vector2{};
}

void PlayerInputModule::FixedUpdate() {
  if (!movement_ || !IsLocalPlayer()) return;
  // A zero axis is passed on as well, so letting go reaches the movement.
  movement_->SetMoveInput(Normalise(ReadAxis()));
}

void PlayerInputModule::Update() {
  if (!IsLocalPlayer() || !GameSettings::Runtime(engine()).InputsEnabled) return;
  if (!InputController::Of(engine()).GetKeyDown("Action")) return;
  auto* target = combat_ ? combat_->SecondaryTarget.Get() : nullptr;
  if (!target) return;
  const auto tag = target->tag();
  // Other targets are ignored even if they carry an IActionTarget.
  if (tag != "GroundItem" && tag != "Npc") return;
  if (auto* action = target->GetComponent<IActionTarget>()) action->OnAction(gameObject());
}

}  // namespace game
