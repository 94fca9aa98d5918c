#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using engine::physics::EdgeCollider2D;
using engine::physics::kAllLayers;
using engine::physics::Physics2D;
using engine::physics::PolygonCollider2D;

// Shapes whose boxes and exact outlines differ, so that an AABB-only answer shows.
class QueryScene : public ::testing::Test {
 protected:
  QueryScene() {
    scene.Box("Box", {0, 0}, {2, 2});
    scene.Circle("Circle", {5, 0}, 1, "Monster");
    scene.Box("Diamond", {10, 0}, {2, 2}).transform().SetRotation(45);
    auto& ell = scene.Object("Ell", {0, 10}).AddComponent<PolygonCollider2D>();
    ell.SetPoints({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}});
    auto& wall = scene.Object("Wall", {20, 0}).AddComponent<EdgeCollider2D>();
    wall.SetPoints({{0, -5}, {0, 5}});
    scene.Box("Zone", {30, 0}, {4, 4}, "ProtectionZone", true);
    scene.Step();
  }

  PhysicsScene scene;
  PhysicsWorld& world = scene.world();
};

TEST_F(QueryScene, OverlapPointTestsTheExactShape) {
  struct Case {
    Vector2 point;
    const char* hit;
  };
  const Case cases[] = {
      {{0.9f, 0.9f}, "Box"},   {{1.1f, 0}, "none"},
      {{5, 0.9f}, "Circle"},   {{5.8f, 0.8f}, "none"},   // in the circle's box only
      {{10, 1.3f}, "Diamond"}, {{10.9f, 0.9f}, "none"},  // in the diamond's box only
      {{0.5f, 13}, "Ell"},     {{3, 13}, "none"},        // in the notch of the L
      {{3.5f, 10.5f}, "Ell"},  {{20, 0}, "none"},        // an edge holds no point
      {{30, 0}, "Zone"},                                 // triggers are found
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameOf(world.OverlapPoint(c.point)), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(QueryScene, OverlapCircleAndBoxTestTheExactShape) {
  EXPECT_EQ(NameOf(world.OverlapCircle({3, 13}, 0.5f)), "none");
  EXPECT_EQ(NameOf(world.OverlapCircle({3, 13}, 2.5f)), "Ell");
  EXPECT_EQ(NameOf(world.OverlapCircle({5.9f, 0.9f}, 0.1f)), "none");
  EXPECT_EQ(NameOf(world.OverlapCircle({20.5f, 0}, 0.6f)), "Wall");

  EXPECT_EQ(NameOf(world.OverlapBox({10, 1.6f}, {0.4f, 0.4f}, 0)), "Diamond");
  EXPECT_EQ(NameOf(world.OverlapBox({10.9f, 0.9f}, {0.2f, 0.2f}, 0)), "none");
  // A thin box standing on the Box's top edge; turned flat it floats above it.
  EXPECT_EQ(NameOf(world.OverlapBox({0, 2.5f}, {0.2f, 3.4f}, 0)), "Box");
  EXPECT_EQ(NameOf(world.OverlapBox({0, 2.5f}, {0.2f, 3.4f}, 90)), "none");
}

TEST_F(QueryScene, OverlapCircleAllListsEachColliderOnce) {
  // The Ell is made of several convex pieces; it must still come once.
  auto hits = world.OverlapCircleAll({2, 4}, 7.5f);
  std::vector<std::string> names;
  for (auto* c : hits) names.push_back(NameOf(c));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Box", "Circle", "Ell"}));
}

TEST_F(QueryScene, OverlapCircleAllListsOnlyWhatTheCallerKeeps) {
  std::vector<engine::Collider2D*> hits;
  auto names = [&] {
    std::vector<std::string> found;
    for (auto* c : hits) found.push_back(NameOf(c));
    std::sort(found.begin(), found.end());
    return found;
  };
  world.OverlapCircleAll({2, 4}, 7.5f, hits, kAllLayers,
                         [](engine::Collider2D& c) { return NameOf(&c) != "Ell"; });
  EXPECT_EQ(names(), (std::vector<std::string>{"Box", "Circle"}));
  // Kept is not found: the shape is still tested (the Ell's notch, in its box only).
  world.OverlapCircleAll({3, 13}, 0.5f, hits, kAllLayers, [](engine::Collider2D&) { return true; });
  EXPECT_TRUE(hits.empty());
}

TEST_F(QueryScene, RaycastReturnsTheNearestHit) {
  auto hit = world.Raycast({-5, 0}, {2, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(NameOf(hit.collider), "Box");
  EXPECT_NEAR(hit.point.x, -1, 1e-4);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  EXPECT_NEAR(hit.distance, 4, 1e-4);
  EXPECT_NEAR(hit.fraction, 0.04f, 1e-5);

  EXPECT_FALSE(world.Raycast({-5, 0}, {1, 0}, 3.9f));
  EXPECT_EQ(NameOf(world.Raycast({15, 0}, {1, 0}).collider), "Wall");
  EXPECT_EQ(NameOf(world.Raycast({25, 0}, {-1, 0}).collider), "Wall");  // edges: both sides
  EXPECT_NEAR(world.Raycast({2, 0}, {1, 0}).distance, 2, 1e-4);         // the circle at x 4
}

TEST_F(QueryScene, RayStartingInsideAColliderHitsItAtOnce) {
  auto hit = world.Raycast({0.5f, 0}, {1, 0}, 10);
  EXPECT_EQ(NameOf(hit.collider), "Box");
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, (Vector2{0.5f, 0}));
}

TEST_F(QueryScene, LinecastStopsAtItsEnd) {
  EXPECT_EQ(NameOf(world.Linecast({-5, 0}, {-0.5f, 0}).collider), "Box");
  EXPECT_FALSE(world.Linecast({-5, 0}, {-1.5f, 0}));
  EXPECT_FALSE(world.Linecast({-5, 6}, {40, 6}));
  EXPECT_EQ(NameOf(world.Linecast({0.5f, 0.5f}, {0.5f, 0.5f}).collider), "Box");
}

TEST_F(QueryScene, LayerMasksSelectWhatQueriesSee) {
  const int32_t monsters = world.layers().GetMask({"Monster"});
  const int32_t allButMonsters = ~monsters;
  EXPECT_EQ(NameOf(world.Raycast({2, 0}, {1, 0}, 100, allButMonsters).collider), "Diamond");
  EXPECT_EQ(NameOf(world.Raycast({-5, 0}, {1, 0}, 100, monsters).collider), "Circle");
  EXPECT_EQ(NameOf(world.OverlapPoint({0, 0}, monsters)), "none");
  EXPECT_EQ(NameOf(world.OverlapPoint({30, 0}, world.layers().GetMask({"Player"}))), "none");
  EXPECT_EQ(world.OverlapCircleAll({2, 4}, 7.5f, monsters).size(), 1u);
  EXPECT_EQ(NameOf(world.OverlapBox({5, 0}, {1, 1}, 0, allButMonsters)), "none");
  EXPECT_FALSE(world.Linecast({-5, 0}, {40, 0}, 0));
}

TEST_F(QueryScene, DisabledCollidersAreNotFound) {
  auto* box = scene.engine().Find("Box")->GetComponent<BoxCollider2D>();
  box->SetEnabled(false);
  EXPECT_EQ(NameOf(world.OverlapPoint({0, 0})), "none");
  EXPECT_EQ(box->bounds(), (engine::Rect{}));
  box->SetEnabled(true);
  EXPECT_EQ(NameOf(world.OverlapPoint({0, 0})), "Box");
  scene.engine().Find("Circle")->SetActive(false);
  EXPECT_EQ(NameOf(world.OverlapPoint({5, 0})), "none");
}

TEST_F(QueryScene, BadNumbersFindNothing) {
  engine::ScopedLogCapture log;
  const float nan = std::nanf("");
  EXPECT_EQ(world.OverlapPoint({nan, 0}), nullptr);
  EXPECT_EQ(world.OverlapCircle({0, 0}, nan), nullptr);
  EXPECT_EQ(world.OverlapBox({0, nan}, {1, 1}, 0), nullptr);
  EXPECT_FALSE(world.Raycast({0, 0}, {nan, 1}));
  EXPECT_FALSE(world.Linecast({-5, 0}, {INFINITY, 0}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not finite"));
  EXPECT_FALSE(world.Raycast({-5, 0}, {0, 0}, 10));           // no direction, not inside anything
  EXPECT_EQ(NameOf(world.OverlapCircle({0, 0}, -1)), "Box");  // a negative radius is a point
}

TEST_F(QueryScene, CollidersFollowTheirTransform) {
  GameObject& box = *scene.engine().Find("Box");
  box.transform().SetPosition(Vector2{0, -20});
  box.transform().SetLocalScale({3, 1, 1});
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({0, 0})), "none");
  EXPECT_EQ(NameOf(world.OverlapPoint({2.9f, -20.9f})), "Box");
  const engine::Rect bounds = box.GetComponent<BoxCollider2D>()->bounds();
  EXPECT_NEAR(bounds.x, -3, 1e-4);
  EXPECT_NEAR(bounds.y, -21, 1e-4);
  EXPECT_NEAR(bounds.width, 6, 1e-4);
  EXPECT_NEAR(bounds.height, 2, 1e-4);

  // A child's collider goes through the parent's rotation and scale.
  GameObject& parent = scene.Object("Parent", {50, 0});
  GameObject& child = scene.Object("Child", {52, 0});
  child.SetParent(&parent);
  child.AddComponent<BoxCollider2D>().SetOffset({0.5f, 0});
  parent.transform().SetRotation(90);
  parent.transform().SetLocalScale({2, 2, 1});
  scene.Step();
  // The child now sits at (50, 4), its unit box doubled and its offset pointing up.
  EXPECT_EQ(NameOf(world.OverlapPoint({50, 5.9f})), "Child");
  EXPECT_EQ(NameOf(world.OverlapPoint({50, 3.9f})), "none");
  EXPECT_EQ(NameOf(world.OverlapPoint({51.9f, 0})), "none");
}

// A map's confiner touches nothing, so it is kept apart from the contacts; queries must still
// weigh it against everything else.
TEST(UntouchableColliders, QueriesFindThemBesideTheOthers) {
  PhysicsScene scene;
  PhysicsWorld& world = scene.world();
  GameObject& confiner = scene.Box("Confiner", {5, 0}, {2, 20}, "MapConfiner", true).gameObject();
  scene.Box("Wall", {10, 0}, {2, 20});
  scene.Step();

  struct Ray {
    Vector2 from, direction;
    const char* hit;
    float distance;
  };
  const Ray rays[] = {
      {{0, 0}, {1, 0}, "Confiner", 4},  // the nearer one is the confiner
      {{15, 0}, {-1, 0}, "Wall", 4},    // the farther one must not replace the wall
      {{7.5f, 0}, {-1, 0}, "Confiner", 1.5f},
      {{7.5f, 0}, {1, 0}, "Wall", 1.5f},
  };
  for (const Ray& r : rays) {
    const auto hit = world.Raycast(r.from, r.direction, 100);
    EXPECT_EQ(NameOf(hit.collider), r.hit) << r.from.x << " " << r.direction.x;
    EXPECT_NEAR(hit.distance, r.distance, 1e-4) << r.from.x << " " << r.direction.x;
  }
  const int32_t confiners = world.layers().GetMask({"MapConfiner"});
  EXPECT_EQ(NameOf(world.Raycast({15, 0}, {-1, 0}, 100, confiners).collider), "Confiner");
  EXPECT_EQ(NameOf(world.OverlapPoint({5, 0})), "Confiner");
  EXPECT_EQ(NameOf(world.OverlapPoint({5, 0}, ~confiners)), "none");
  EXPECT_EQ(NameOf(world.OverlapBox({5, 5}, {1, 1}, 0)), "Confiner");
  EXPECT_EQ(world.OverlapCircleAll({7.5f, 0}, 3).size(), 2u);

  confiner.transform().SetPosition(Vector2{-20, 0});
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({5, 0})), "none");
  EXPECT_EQ(NameOf(world.OverlapPoint({-20, 0})), "Confiner");
  confiner.SetLayer(scene.Layer("Default"));  // now among the contacts
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({-20, 0})), "Confiner");
  scene.engine().Destroy(confiner);
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({-20, 0})), "none");
}

// Queries walk an index of their own beside Box2D's: it must follow a body however it moves,
// and a collider onto another layer. Each move goes far enough that a stale box would still
// answer where the body was, or miss it where it is.
TEST(QueryIndex, FollowsBodiesWhereverTheyGo) {
  PhysicsScene scene;
  PhysicsWorld& world = scene.world();
  Rigidbody2D& dynamic = scene.Body("Dynamic", {0, 0}, 0.5f);
  Rigidbody2D& kinematic = scene.Body("Kinematic", {0, 20}, 0.5f, RigidbodyType2D::Kinematic);
  Rigidbody2D& still = scene.Body("Static", {0, 40}, 0.5f, RigidbodyType2D::Static);
  auto& rod = scene.Box("Rod", {0, 60}, {8, 0.2f});
  scene.Step();
  struct Move {
    const char* how;
    Rigidbody2D* body;
    std::function<void(Rigidbody2D&)> move;
  };
  // clang-format off
  const Move moves[] = {
      {"stepped at speed", &dynamic, [](Rigidbody2D& b) { b.SetVelocity({300, 0}); }},
      {"stepped kinematic", &kinematic, [](Rigidbody2D& b) { b.SetVelocity({0, -200}); }},
      {"set", &dynamic, [](Rigidbody2D& b) { b.SetPosition({-30, 5}); }},
      {"crept, less than a box's room at a time", &dynamic,
       [](Rigidbody2D& b) { for (int i = 0; i < 8; ++i) b.SetPosition(b.position() + Vector2{0.3f, 0}); }},
      {"moved to", &kinematic, [](Rigidbody2D& b) { b.MovePosition(b.position() + Vector2{1.9f, 0}); }},
      {"static moved to", &still, [](Rigidbody2D& b) { b.MovePosition({-40, -40}); }},
      {"transform", &dynamic, [](Rigidbody2D& b) { b.transform().SetPosition(Vector2{70, -70}); }},
  };
  // clang-format on
  for (const Move& m : moves) {
    const Vector2 before = m.body->position();
    m.move(*m.body);
    scene.Step(3);  // a step moves a body 2 units at most
    m.body->SetVelocity({});
    const Vector2 after = m.body->position();
    ASSERT_GT((after - before).Magnitude(), 1.5f) << m.how;
    const std::string name = m.body->gameObject().name();
    EXPECT_EQ(NameOf(world.OverlapPoint(after)), name) << m.how;
    EXPECT_EQ(NameOf(world.OverlapPoint(before)), "none") << m.how;
    EXPECT_EQ(NameOf(world.Raycast(after - Vector2{5, 0}, {1, 0}, 10).collider), name) << m.how;
  }

  // Turned a quarter: its ends are elsewhere.
  rod.transform().SetRotation(90);
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({0, 63.5f})), "Rod");
  EXPECT_EQ(NameOf(world.OverlapPoint({3.5f, 60})), "none");

  // A body left out of the simulation is not found, moved meanwhile or not.
  dynamic.SetSimulated(false);
  dynamic.SetPosition({0, -90});
  EXPECT_EQ(NameOf(world.OverlapPoint({0, -90})), "none");
  dynamic.SetSimulated(true);
  EXPECT_EQ(NameOf(world.OverlapPoint({0, -90})), "Dynamic");

  // Onto another layer: found by the new layer's mask, no longer by the old one's.
  const int32_t monsters = world.layers().GetMask({"Monster"});
  dynamic.gameObject().SetLayer(scene.Layer("Monster"));
  scene.Step();
  EXPECT_EQ(NameOf(world.OverlapPoint({0, -90}, monsters)), "Dynamic");
  EXPECT_EQ(NameOf(world.OverlapPoint({0, -90}, ~monsters)), "none");
}

TEST(Physics2D, QueriesTheCurrentEngine) {
  PhysicsScene scene;
  scene.Box("Box", {0, 0}, {2, 2});
  {
    engine::Engine::Scope current(scene.engine());
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint({0, 0})), "Box");
    EXPECT_EQ(Physics2D::Layers().NameToLayer("Player"), scene.Layer("Player"));
  }
  PhysicsScene other;
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(other.engine(), {0, 0})), "none");
  EXPECT_EQ(NameOf(Physics2D::Raycast(scene.engine(), {-5, 0}, {1, 0}).collider), "Box");
}

}  // namespace
}  // namespace physics_test
