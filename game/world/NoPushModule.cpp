/*
 * Records a standing body's position in each fixed step and puts it back in LateUpdate; a moving
 * body gets its intended velocity again instead.
 */
#include "game/world/NoPushModule.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

namespace {
// Squared, so the limit is a speed of 0.01: 0.005 counts as standing.
constexpr float kMovingSqrSpeed = 0.0001f;
}

void NoPushModule::Awake() {
  rb = GetComponent<engine::physics::Rigidbody2D>();
  if (rb) lastPosition = rb->position();
}

void NoPushModule::SetVelocity(engine::Vector2 velocity) {
  intendedVelocity = velocity;
  isMoving = velocity.SqrMagnitude() > kMovingSqrSpeed;
  if (rb) rb->SetVelocity(velocity);
}

void NoPushModule::FixedUpdate() {
  if (rb && !isMoving) lastPosition = rb->position();
}

void NoPushModule::LateUpdate() {
  if (!rb) return;
  if (isMoving) {
    rb->SetVelocity(intendedVelocity);
    return;
  }
  rb->SetVelocity({});
  rb->SetPosition(lastPosition);
}

}  // namespace game
