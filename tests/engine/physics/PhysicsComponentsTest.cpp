/*
 * Drives the physics components the way loaded content does: created by name through the
 * ComponentRegistry, then changed field by field with SetField. After a change the test reads the
 * component back or queries the world, with no step in between, so shapes must be rebuilt at once.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using engine::ComponentRegistry;
using engine::PropertyValue;

// Maps set fields after the component is on its object, hence in the world: the shape must
// follow.
TEST(PhysicsComponents, FieldsFromContentReshapeColliders) {
  // Has to come before the Create calls, which look the types up by name.
  engine::physics::RegisterPhysicsComponents();
  auto& registry = ComponentRegistry::Global();
  PhysicsScene scene;
  GameObject& object = scene.Object("Crate", {0, 0});
  auto& box = static_cast<BoxCollider2D&>(object.AddComponent(registry.Create("BoxCollider2D")));
  // Returns the error text; an empty string means the value was accepted.
  auto set = [&](engine::Component& c, const char* type, const char* field, PropertyValue v) {
    return registry.SetField(c, type, field, v);
  };
  EXPECT_EQ(set(box, "BoxCollider2D", "sizeX", 4.0), "");
  EXPECT_EQ(set(box, "BoxCollider2D", "offsetY", int64_t{3}), "");
  EXPECT_EQ(set(box, "BoxCollider2D", "isTrigger", true), "");
  EXPECT_TRUE(box.isTrigger());
  // Width 4 reaches x = 2 and the offset centres the box on y = 3, so this point is hit only if
  // both fields took effect.
  EXPECT_EQ(scene.world().OverlapPoint({1.9f, 3.4f}), &box);
  EXPECT_NE(set(box, "BoxCollider2D", "sizeY", std::string("big")), "");

  auto& circle = static_cast<CircleCollider2D&>(
      scene.Object("Ball", {10, 0}).AddComponent(registry.Create("CircleCollider2D")));
  EXPECT_EQ(set(circle, "CircleCollider2D", "radius", 2.0), "");
  EXPECT_EQ(scene.world().OverlapPoint({11.9f, 0}), &circle);

  auto& rb = static_cast<Rigidbody2D&>(object.AddComponent(registry.Create("Rigidbody2D")));
  struct Case {
    PropertyValue value;
    bool ok;
    RigidbodyType2D type;
  };
  // The order matters, as all cases act on the same body: a refused value must leave the type from
  // the case before, here Dynamic.
  const Case cases[] = {
      {std::string("Kinematic"), true, RigidbodyType2D::Kinematic},
      {int64_t{2}, true, RigidbodyType2D::Static},
      {std::string("Dynamic"), true, RigidbodyType2D::Dynamic},
      {std::string("Floating"), false, RigidbodyType2D::Dynamic},
      {int64_t{7}, false, RigidbodyType2D::Dynamic},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(set(rb, "Rigidbody2D", "bodyType", c.value).empty(), c.ok);
    EXPECT_EQ(rb.bodyType(), c.type);
  }
  EXPECT_NE(registry.Find("PolygonCollider2D"), nullptr);
  EXPECT_NE(registry.Find("EdgeCollider2D"), nullptr);
}

}  // namespace
}  // namespace physics_test
