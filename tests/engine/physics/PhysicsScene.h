/*
 * Gives physics tests a small world to fill and step. The helpers build on one another: an object
 * is created, placed and put on a layer, then given a collider, and optionally a body, and the
 * reference handed back lets a test adjust it further. Time passes only through the step call,
 * because the engine reads a clock that the scene advances by hand. Query results are turned into
 * object names so that a miss compares as plainly as a hit.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector2;
using engine::physics::BoxCollider2D;
using engine::physics::CircleCollider2D;
using engine::physics::LayerSettings;
using engine::physics::PhysicsWorld;
using engine::physics::Rigidbody2D;
using engine::physics::RigidbodyType2D;

// An engine with a physics world on the shipped layers, stepped by hand, one fixed step a frame.
class PhysicsScene {
 public:
  explicit PhysicsScene(LayerSettings layers = Layers())
      : clock_(std::make_shared<engine::ManualClock>()),
        engine_(engine::EngineOptions{.clock = clock_}),
        world_(engine_.AddSubsystem<PhysicsWorld>(engine_, std::move(layers))) {}

  // The path is joined at compile time from adjacent string literals, so the macro must itself be
  // a string literal.
  static LayerSettings Layers() {
    return LayerSettings::Load(EMBERVEIL_SOURCE_DIR "/content/settings/layers.json");
  }

  engine::Engine& engine() { return engine_; }
  PhysicsWorld& world() { return world_; }
  int Layer(const char* name) const { return world_.layers().NameToLayer(name); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the engine runs, so that the frame sees the 0.02 s as elapsed;
      // Step(3) gives three such frames, not one of 0.06 s.
      clock_->Advance(0.02);
      engine_.Step();
    }
  }

  GameObject& Object(const std::string& name, Vector2 position, const char* layer = "Default") {
    GameObject& o = engine_.CreateObject(name);
    o.transform().SetPosition(position);
    o.SetLayer(Layer(layer));
    return o;
  }
  BoxCollider2D& Box(const std::string& name, Vector2 position, Vector2 size,
                     const char* layer = "Default", bool trigger = false) {
    auto& box = Object(name, position, layer).AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  CircleCollider2D& Circle(const std::string& name, Vector2 position, float radius,
                           const char* layer = "Default", bool trigger = false) {
    auto& circle = Object(name, position, layer).AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetIsTrigger(trigger);
    return circle;
  }
  // A circle on a body of the given type.
  Rigidbody2D& Body(const std::string& name, Vector2 position, float radius,
                    RigidbodyType2D type = RigidbodyType2D::Dynamic,
                    const char* layer = "Default") {
    GameObject& o = Circle(name, position, radius, layer).gameObject();
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetBodyType(type);
    return rb;
  }

 private:
  // Members are initialised in declaration order: the engine's options need the clock, and the
  // world is added to the engine, so keep this order.
  std::shared_ptr<engine::ManualClock> clock_;
  engine::Engine engine_;
  PhysicsWorld& world_;
};

// A null collider gives "none", so no test object should bear that name.
inline std::string NameOf(const engine::Collider2D* c) {
  return c ? c->gameObject().name() : "none";
}

}  // namespace physics_test
