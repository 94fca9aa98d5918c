#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Joystick;
}

namespace game {

class PlayerCombatModule;
class PlayerMovementModule;

// The local player's walking and "Action" key: the walking bindings, or on phones the on-screen
// stick when no key is held, steer the movement each physics step; "Action" acts on the
// secondary target (a ground item's loot, a character's dialog).
class PlayerInputModule final : public engine::Component {
 public:
  static constexpr float kMinimumAxis = 0.00001f;  // shorter reads as no input

  // The mobile layout's stick; the scene's first one when not set.
  engine::Ref<engine::ui::Joystick> joystick;

  // The axis as given to the movement: length 0 or 1.
  static engine::Vector2 Normalise(engine::Vector2 axis);

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  bool IsLocalPlayer() const;
  engine::Vector2 ReadAxis();

  PlayerMovementModule* movement_ = nullptr;
  const PlayerCombatModule* combat_ = nullptr;
};

}  // namespace game
