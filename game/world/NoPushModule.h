#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

// Keeps a standing body where it stands: a push by another body during the frame is undone
// after it, while a body that is meant to move keeps the velocity it was given.
class NoPushModule final : public engine::Component {
 public:
  engine::physics::Rigidbody2D* rb = nullptr;
  engine::Vector2 lastPosition;
  engine::Vector2 intendedVelocity;
  bool isMoving = false;

  void SetVelocity(engine::Vector2 velocity);

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;
};

}  // namespace game
