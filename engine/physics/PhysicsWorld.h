#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
struct b2Vec2;

namespace engine {
class Collider2D;
class Engine;
class GameObject;
}  // namespace engine

namespace engine::physics {

class Rigidbody2D;

// The engine's Box2D world: no gravity, one world unit per metre. Each fixed step pushes
// transforms moved by code into their bodies, steps, writes moving bodies back to their
// transforms, then raises the trigger and collision callbacks on both bodies' objects.
// Only transforms that changed since the last step are visited: a map of still walls costs
// nothing per step. Static colliders (no Rigidbody2D above them) share a few static bodies per
// root object, placed in world space.
// Contacts are counted per pair of bodies, a body being its Rigidbody2D's object or, for a
// static collider, the collider's own object: a body with several colliders, on its object or on
// its children, enters and exits once, and the callbacks go to the body's object.
// As in Box2D, contacts are brought up to date at the start of a step: a body that moves out of
// a trigger exits on the step after the one that moved it.
// Queries see the world as of the last step (SyncTransforms brings it up to date sooner); they
// find triggers too, and the static colliders on layers that collide with nothing, which are
// kept apart from the contacts. They walk an index of their own, one tree per layer, so that a
// look for a few layers does not walk the crowd on the others.
class PhysicsWorld final : public Subsystem, private TransformWatcher {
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
  // The same into `hits` (cleared first), for a caller that looks often and keeps its vector.
  void OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& hits,
                        int32_t layerMask = kAllLayers) const;
  // The same, with `keep` deciding on each collider before its shape is tested: for a caller
  // that throws most of what an area holds away (a map's walls of many pieces, say).
  void OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& hits,
                        int32_t layerMask, bool (*keep)(Collider2D&)) const;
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

  void TransformChanged(GameObject& object) override;
  void Watch(GameObject& object);
  bool Holds(const GameObject& object) const;  // has a collider or body in this world
  void Unwatch(GameObject& object);            // once nothing of it is left in the world
  void SyncBody(Rigidbody2D& body);
  void Lead(Rigidbody2D& body, b2Vec2 to, float angle);
  // Colliders whose body changed are left detached in `reseat`.
  void SyncCollider(Collider2D& collider, std::vector<Collider2D*>& reseat);

  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);  // raises the exits of its contacts now
  void Forget(Collider2D& collider);  // from a destructor: no callbacks
  void Unlist(Collider2D& collider, bool keepBodyName = false);
  void Rebuild(Collider2D& collider);
  void Refilter(Collider2D& collider);
  // Notes its layer's collisions on the collider, for the contact filter and the triggers.
  void KeepLayers(Collider2D& collider) const;
  // A static collider on a layer that collides with no layer: kept where only queries look.
  bool TouchesNothing(const Collider2D& collider, const Rigidbody2D* rb) const;
  // In the world its layer and body call for (it has a body).
  bool InPlace(const Collider2D& collider) const;
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Forget(Rigidbody2D& body);
  // Takes the body out of the world; returns its colliders, left without a body.
  std::vector<Collider2D*> Drop(Rigidbody2D& body, bool keepBodyName);
  void BodyChanged(Rigidbody2D& body);
  // Wherever the body went, by a step or by code: its colliders' boxes in the index follow.
  void BodyMoved(Rigidbody2D& body);
  void Index(Collider2D& collider);
  void Refile(const Collider2D& collider);  // where its body stands now
  // It changed where it is filed: the triggers over it look again.
  void Touch(const Collider2D& collider);
  void RecordTouches();  // the triggers' touches that began or ended, as contact events
  void Unindex(Collider2D& collider);

  void Attach(Collider2D& collider);
  // keepBodyName: attachedRigidbody() still names the body it left, for the exits still owed.
  void Detach(Collider2D& collider, bool keepBodyName = false);
  // Raises the owed exits of colliders detached with their body's name kept, then gives those
  // still in the world their new body.
  void Reseat(const std::vector<Collider2D*>& detached, bool raiseExits = true);
  b2Body* JoinGroup(Collider2D& collider, const GameObject& root, size_t pieces);
  void LeaveGroup(Collider2D& collider);
  Rigidbody2D* FindRigidbody(const GameObject& object) const;
  void ReattachBelow(GameObject& object);
  bool FrameChanged(Collider2D& collider) const;
  void ApplyMoves(float dt);
  void WriteBack();
  // Every pending contact, or only those of colliders leaving the world or their body.
  void RaiseContacts(const std::vector<const Collider2D*>& removed = {});
  // Settles the pending contacts of these colliders without callbacks.
  void Settle(const std::vector<const Collider2D*>& gone);

  Engine& engine_;
  LayerSettings layers_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
