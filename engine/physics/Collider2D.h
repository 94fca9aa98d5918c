#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

// Collider2D and Collision2D live in namespace engine because Component's physics callbacks
// name them there; physics::Collider2D is the same class.
namespace engine {

namespace physics {
class PhysicsWorld;
class Rigidbody2D;
class SensorTouches;
struct StaticGroup;
}  // namespace physics

// One piece of a collider's shape in the collider's own space, offset included.
struct ColliderShape {
  enum class Kind { Circle, Polygon, Segment };
  Kind kind = Kind::Polygon;
  // Circle: the centre. Polygon: 3 to 8 points of a convex polygon. Segment: its two ends.
  std::vector<Vector2> points;
  float radius = 0;
};

// A shape on its object's layer that follows the object's world position, rotation and scale.
// It joins the Rigidbody2D on its object or the nearest parent; without one it is static and
// shares the static bodies of its root object (a map's walls are a few bodies, not thousands).
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // Null when the collider is static.
  physics::Rigidbody2D* attachedRigidbody() const { return attached_; }

  // This collider neither touches nor triggers with colliders on an ignored layer (ghost mode).
  void SetIgnoreLayer(int layer, bool ignore);
  bool IsIgnoringLayer(int layer) const;
  uint32_t ignoredLayers() const { return ignoredLayers_; }

  // World-space box around the shape; empty while the collider is not in the world.
  Rect bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The shape changed: rebuilds the collider in the world, if it is in one.
  void ShapeChanged();
  // The shape's pieces, without the offset.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;

 private:
  friend class physics::PhysicsWorld;
  friend class physics::SensorTouches;

  // Both colliders' layers collide and neither ignores the other's, as of the world's last sync.
  bool Meets(const Collider2D& other) const {
    return (collidesWith_ & other.layerBit_) != 0 && (other.collidesWith_ & layerBit_) != 0;
  }

  bool isTrigger_ = false;
  Vector2 offset_{};
  uint32_t ignoredLayers_ = 0;

  // Kept by the world.
  physics::PhysicsWorld* world_ = nullptr;
  physics::Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;
  bool ownsBody_ = false;                  // a static body of its own, at its object's pose
  physics::StaticGroup* group_ = nullptr;  // or a place on its root's shared static bodies
  int32_t chunk_ = -1;
  std::vector<b2Fixture*> fixtures_;
  std::vector<int32_t> proxies_;  // each fixture's place in the world's index of its layer
  int indexedLayer_ = 0;
  int32_t slot_ = -1;
  uint64_t syncedVersion_ = 0;
  int syncedLayer_ = 0;
  // Its layer's bit and the layers it collides with, less those it ignores, kept with the
  // layer: the contact filter and the triggers' looks test them for every pair they meet.
  uint32_t layerBit_ = 0;
  uint32_t collidesWith_ = 0;
  mutable uint64_t touchMark_ = 0;  // scratch of the triggers' looks
  Vector2 frame_[3];  // where the shape's space sits in its body: origin, x axis, y axis
};

// One point of contact between two colliders, the normal pointing towards the receiver.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
};

// What a component learns of a collision, seen from its own object.
struct Collision2D {
  Collider2D* collider = nullptr;             // the other object's collider
  Collider2D* otherCollider = nullptr;        // the receiving object's collider
  physics::Rigidbody2D* rigidbody = nullptr;  // the other's; null when static
  physics::Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;      // the other object
  Vector2 relativeVelocity;              // the other's velocity minus the receiver's
  std::vector<ContactPoint2D> contacts;  // empty on exit
};

namespace physics {
using engine::Collider2D;
using engine::ColliderShape;
using engine::Collision2D;
using engine::ContactPoint2D;
}  // namespace physics

}  // namespace engine
