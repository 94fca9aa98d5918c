#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine::physics {

class PhysicsWorld;

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

// A body that the colliders on its object and its children join. The world writes a dynamic or
// kinematic body's pose back to the transform after each step; a transform moved by code moves
// the body before the next one.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);

  // The body's pose; the transform's while the body is not in the world.
  Vector2 position() const;
  float rotation() const;  // degrees
  // Teleports the body and its transform.
  void SetPosition(Vector2 position);
  // Moves the body to the position during the next step, colliding on the way.
  void MovePosition(Vector2 position);

  // Not simulated: no contacts, not found by queries, not moved.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  bool freezeRotation_ = false;
  Vector2 velocity_{};  // kept while there is no body

  // Kept by the world.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  int32_t slot_ = -1;
  std::vector<Collider2D*> riders_;  // the colliders on this body
  uint64_t syncedVersion_ = 0;
  Vector2 syncedPosition_{};
  float syncedAngle_ = 0;
  // Where the body stood when its colliders were last filed in the world's query index.
  Vector2 filedPosition_{};
  float filedAngle_ = 0;
  bool filed_ = false;  // all of them, at that place
  // Where Box2D last filed its shapes, placed ahead of a move by code, while that is known.
  Vector2 leadFiled_{};
  float leadAngle_ = 0;
  bool leadKnown_ = false;
  bool movePending_ = false;
  bool moveActive_ = false;
  Vector2 moveTarget_{};
  Vector2 velocityBeforeMove_{};  // restored after the step that made the move
};

}  // namespace engine::physics
