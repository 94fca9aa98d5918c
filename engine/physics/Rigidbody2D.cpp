/*
 * Holds a body's settings and hands them to the physics world and Box2D. Enabling joins the world,
 * disabling leaves it. Type, simulation and rotation-freeze changes go through the world, while
 * velocity and teleports are written straight to the Box2D body. Without a body, reads fall back
 * to the stored velocity or the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->Forget(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (world_) world_->BodyChanged(*this);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  // Stored first, so a velocity set without a body is not lost.
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});  // wakes it when non-zero
}

Vector2 Rigidbody2D::position() const {
  if (!body_) return transform().position();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  // Box2D angles are in radians: pi/2 reads as 90.
  return body_ ? body_->GetAngle() * math::kRad2Deg : transform().rotation();
}

void Rigidbody2D::SetPosition(Vector2 position) {
  transform().SetPosition({position.x, position.y, transform().position().z});
  if (!body_) return;
  // Body and transform agree at once, so the next step sees nothing moved by code.
  body_->SetTransform({position.x, position.y}, body_->GetAngle());
  leadKnown_ = false;  // Box2D may have filed it anew, where the world does not know
  if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
  // Read after the transform was written above, or the teleport would pass for a later move.
  syncedVersion_ = transform().version();
  syncedPosition_ = position;
  // Relies on world_ being set whenever body_ is.
  world_->BodyMoved(*this);
}

void Rigidbody2D::MovePosition(Vector2 position) {
  // Only noted here: calls with (1, 0) then (3, 0) before a step leave (3, 0).
  moveTarget_ = position;
  movePending_ = true;
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  if (freezeRotation_ == freeze) return;
  freezeRotation_ = freeze;
  if (world_) world_->BodyChanged(*this);
}

}  // namespace engine::physics
