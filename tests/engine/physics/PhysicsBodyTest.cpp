/*
 * Checks that a Rigidbody2D, its transform and its colliders stay in agreement however the body is
 * moved: by velocity, MovePosition, teleport or a parent. Each case builds a fresh PhysicsScene,
 * changes something, steps the world and then compares positions. OverlapPoint serves as the
 * witness for where the collider really is, since a transform could be right while the shape
 * stayed behind.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

TEST(Rigidbody2D, MovingBodiesMoveTheirTransform) {
  for (auto type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
    PhysicsScene scene;
    Rigidbody2D& rb = scene.Body("Mover", {1, 2}, 0.5f, type);
    rb.SetVelocity({2, -1});
    scene.Step(50);  // one second
    const auto p = rb.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-3) << static_cast<int>(type);
    EXPECT_NEAR(p.y, 1, 1e-3) << static_cast<int>(type);
    // Exact equality also for the dynamic body: nothing such as gravity or damping may alter its
    // velocity in this scene.
    EXPECT_EQ(rb.velocity(), (Vector2{2, -1}));
    EXPECT_EQ(scene.world().OverlapPoint({3, 1}), rb.GetComponent<CircleCollider2D>());
  }
}

TEST(Rigidbody2D, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
  PhysicsScene scene;
  Rigidbody2D& rb = scene.Body("Mover", {0, 0}, 0.5f, RigidbodyType2D::Kinematic);
  // A step lasts 0.02 s, so this move is worth 15 units per second along x. That speed must not
  // remain as velocity, and the second step must not repeat the move.
  rb.MovePosition({0.3f, 0.1f});
  scene.Step();
  EXPECT_NEAR(rb.transform().position().x, 0.3f, 1e-4);
  EXPECT_NEAR(rb.transform().position().y, 0.1f, 1e-4);
  EXPECT_EQ(rb.velocity(), (Vector2{}));
  scene.Step();
  EXPECT_NEAR(rb.transform().position().x, 0.3f, 1e-4);
}

TEST(Rigidbody2D, MovePositionOfADynamicBodyStopsAtWalls) {
  PhysicsScene scene;
  scene.Box("Wall", {2, 0}, {1, 4}, "FullCollision");
  Rigidbody2D& rb = scene.Body("Player", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, "Player");
  for (int i = 1; i <= 50; ++i) {
    rb.MovePosition({0.1f * i, 0});
    scene.Step();
  }
  // The wall's near face is at 2 - 0.5 = 1.5, so a circle of radius 0.5 stops with its centre near
  // 1, though the targets run on to 5. The extra 0.01 is slack for the solver.
  EXPECT_LT(rb.transform().position().x, 1.01f);
}

TEST(Rigidbody2D, TeleportsMoveBodyAndTransformTogether) {
  for (bool byTransform : {true, false})
    for (auto type :
         {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
      PhysicsScene scene;
      Rigidbody2D& rb = scene.Body("Teleported", {0, 0}, 0.5f, type);
      // Lets the body settle at the origin first, so that the later check at (0,0) proves the old
      // place was vacated.
      scene.Step();
      if (byTransform) {
        rb.transform().SetPosition(Vector2{10, 5});
        rb.transform().SetRotation(30);
      } else {
        rb.SetPosition({10, 5});
      }
      scene.Step();
      const auto label = ::testing::Message() << byTransform << " " << static_cast<int>(type);
      EXPECT_EQ(rb.position(), (Vector2{10, 5})) << label;
      EXPECT_EQ(Vector2(rb.transform().position()), (Vector2{10, 5})) << label;
      // SetPosition moves without turning, so only the transform route ends at 30 degrees.
      EXPECT_NEAR(rb.rotation(), byTransform ? 30 : 0, 1e-4) << label;
      EXPECT_EQ(scene.world().OverlapPoint({0, 0}), nullptr) << label;
      EXPECT_NE(scene.world().OverlapPoint({10, 5}), nullptr) << label;
    }
}

TEST(Rigidbody2D, ASleepingBodyMovedByCodeWakesAndCollides) {
  PhysicsScene scene;
  Rigidbody2D& rb = scene.Body("Sleeper", {0, 0}, 0.5f);
  scene.Box("Zone", {10, 0}, {2, 2}, "ProtectionZone", true);
  scene.Step(100);  // long enough for Box2D to put the body to sleep
  struct Count final : engine::Component {
    int enters = 0;
    void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
  };
  auto& count = rb.gameObject().AddComponent<Count>();
  // The zone spans 9 to 11 in x, so the body lands in its middle and the enter must come within a
  // single step.
  rb.transform().SetPosition(Vector2{10, 0});
  scene.Step();
  EXPECT_EQ(count.enters, 1);
}

TEST(Rigidbody2D, CollidersOfChildrenRideTheParentsBody) {
  PhysicsScene scene;
  GameObject& parent = scene.Object("Parent", {0, 0});
  GameObject& child = scene.Object("Child", {2, 0});
  child.SetParent(&parent);
  auto& box = child.AddComponent<BoxCollider2D>();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);

  // The collider was there before the body, so adding a Rigidbody2D to the parent has to adopt
  // colliders already on its children.
  auto& rb = parent.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  rb.SetVelocity({0, 1});
  scene.Step(50);
  EXPECT_NEAR(child.transform().position().y, 1, 1e-3);
  EXPECT_EQ(scene.world().OverlapPoint({2, 1}), &box);

  // Without the body the collider stays where it is, on a static body of its own.
  scene.engine().Destroy(rb);
  scene.Step();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_EQ(scene.world().OverlapPoint({2, 1}), &box);
  // The parent had risen to (0,1) with the child 2 to its right, so moving it to x = -5 puts the
  // child at (-3,1). The collider must follow its transform even without a Rigidbody2D.
  parent.transform().SetPosition(Vector2{-5, 1});
  scene.Step();
  EXPECT_EQ(scene.world().OverlapPoint({-3, 1}), &box);
}

TEST(Rigidbody2D, ABodyNotSimulatedIsLeftAlone) {
  PhysicsScene scene;
  Rigidbody2D& rb = scene.Body("Off", {0, 0}, 0.5f, RigidbodyType2D::Kinematic);
  rb.SetVelocity({1, 0});
  rb.SetSimulated(false);
  scene.Step(10);
  EXPECT_EQ(rb.transform().position().x, 0);
  // Switching simulation off also takes the collider out of queries, not just out of motion.
  EXPECT_EQ(scene.world().OverlapPoint({0, 0}), nullptr);
  rb.SetSimulated(true);
  scene.Step();
  EXPECT_NE(scene.world().OverlapPoint({0.02f, 0}), nullptr);
}

}  // namespace
}  // namespace physics_test
