#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;

namespace engine {
class Collider2D;
class Engine;
class GameObject;
}  // namespace engine

namespace engine::physics {

class Rigidbody2D;

// The engine's Box2D world: no gravity, one world unit per metre. Each fixed step pushes
// transforms moved by code into their bodies, steps, writes moving bodies back to their
// transforms, then raises the trigger and collision callbacks on both objects. Contacts are
// counted per pair of objects, so an object with several colliders enters and exits once.
// As in Box2D, contacts are brought up to date at the start of a step: a body that moves out of
// a trigger exits on the step after the one that moved it.
// Queries see the world as of the last step (SyncTransforms brings it up to date sooner); they
// find triggers too.
class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine, LayerSettings layers = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, added with the built-in layers when it has none.
  static PhysicsWorld& Of(Engine& engine);

  Engine& engine() const { return engine_; }
  const LayerSettings& layers() const { return layers_; }
  void SetLayers(LayerSettings layers);

  void FixedStep(float fixedDeltaTime) override;
  // Moves bodies to transforms changed by code since the last step.
  void SyncTransforms();

  Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = kAllLayers) const;
  Collider2D* OverlapCircle(Vector2 center, float radius, int32_t layerMask = kAllLayers) const;
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                            int32_t layerMask = kAllLayers) const;
  Collider2D* OverlapBox(Vector2 center, Vector2 size, float angleDegrees,
                         int32_t layerMask = kAllLayers) const;
  // A ray that starts inside a collider hits it at distance 0. An infinite distance is cut at
  // kMaxRayDistance.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                       float distance = std::numeric_limits<float>::infinity(),
                       int32_t layerMask = kAllLayers) const;
  RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask = kAllLayers) const;

  static constexpr float kMaxRayDistance = 100000.0f;

 private:
  friend class engine::Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);  // raises the exits of its contacts now
  void Forget(Collider2D& collider);  // from a destructor: no callbacks
  void Unlist(Collider2D& collider);
  void Rebuild(Collider2D& collider);
  void Refilter(Collider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Forget(Rigidbody2D& body);
  void BodyChanged(Rigidbody2D& body);

  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);
  Rigidbody2D* FindRigidbody(const GameObject& object) const;
  void ReattachBelow(GameObject& object);
  bool FrameChanged(Collider2D& collider) const;
  void ApplyMoves(float dt);
  void WriteBack();
  // Every pending contact, or only those of colliders leaving the world.
  void RaiseContacts(const Collider2D* removed = nullptr);

  Engine& engine_;
  LayerSettings layers_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
