/*
 * Checks that walls sharing a map's static bodies still act as objects of their own when queried,
 * touched or changed. Both tests run a table: each case builds a fresh MapScene, applies one
 * change, steps the world and compares the outcome. The first test asks by overlap queries whose
 * collider stands at a point. The second rests a ball against wall A and compares the events that
 * Recorder components logged on both sides.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using engine::Collider2D;
using engine::Collision2D;
using engine::Vector3;
using engine::physics::EdgeCollider2D;
using engine::physics::kAllLayers;

// Keeps events in order of arrival, each with the other object's name, so a contact that ended and
// began again would show as extra lines.
class Recorder final : public engine::Component {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D& other) override { Add("trigger enter", other); }
  void OnTriggerExit2D(Collider2D& other) override { Add("trigger exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    log.push_back("collision enter " + c.gameObject->name());
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    log.push_back("collision exit " + c.gameObject->name());
  }

 private:
  void Add(const std::string& what, Collider2D& other) {
    log.push_back(what + " " + other.gameObject().name());
  }
};

using Log = std::vector<std::string>;

// A map as the loader builds it: a root placed away from the origin, a layer object, and walls
// under it with no Rigidbody2D, so that they share the map's static bodies. The fence has more
// pieces than a shared body takes from one collider.
struct MapScene {
  MapScene()
      : map(scene.Object("Map", {100, 0})),
        walls(scene.Object("Walls", {0, 0})),
        a(Wall("A", {0, 0}, "FullCollision")),
        b(Wall("B", {3, 0}, "FullCollision")),
        zone(Wall("Zone", {0, 5}, "ProtectionZone", true)) {
    // False keeps the local position, so Walls at (0, 0) lands at world (100, 0). Its children go
    // along: A ends at (100, 0) and B at (103, 0).
    walls.SetParent(&map, false);
    GameObject& fence = Child("Fence", {0, 10}, "FullCollision");
    std::vector<Vector2> points;
    // 41 points make 40 edges of half a unit, from x -10 to 10, which is 90 to 110 in the world.
    for (int i = 0; i <= 40; ++i) points.push_back({-10.0f + 0.5f * i, 0});
    fence.AddComponent<EdgeCollider2D>().SetPoints(points);
    scene.Step();
  }

  GameObject& Child(const std::string& name, Vector2 local, const char* layer) {
    GameObject& o = scene.Object(name, {0, 0}, layer);
    o.SetParent(&walls, false);
    o.transform().SetLocalPosition(Vector3{local.x, local.y, 0});
    return o;
  }
  GameObject& Wall(const std::string& name, Vector2 local, const char* layer,
                   bool trigger = false) {
    GameObject& o = Child(name, local, layer);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize({1, 1});
    box.SetIsTrigger(trigger);
    return o;
  }
  void Destroy(GameObject& o) { scene.engine().Destroy(o); }

  // Declared first because the references below are made from it. In the same way walls must
  // precede a, b and zone, which Wall parents to it during member initialisation.
  PhysicsScene scene;
  GameObject& map;
  GameObject& walls;
  GameObject& a;
  GameObject& b;
  GameObject& zone;
};

TEST(SharedStaticBodies, WallsAreFoundWhereTheirObjectsStand) {
  struct Probe {
    Vector2 point;
    const char* hit;
    int32_t mask = kAllLayers;
  };
  struct Case {
    const char* name;
    std::function<void(MapScene&)> change;
    std::vector<Probe> probes;
  };
  // Built only to look up the layer's number. The mask has that single bit set, so it passes over
  // A and finds Zone.
  MapScene layersOnly;
  const int32_t zoneMask = 1 << layersOnly.scene.Layer("ProtectionZone");
  // Points are chosen to tell the old shape from the new. Turned by 45 degrees, B reaches 0.71 up
  // from its centre, so 0.65 above it now hits. The point (0.45, 0.45) from the centre was inside
  // the upright square but is outside the turned one, as 0.45 + 0.45 exceeds 0.71.
  const Case cases[] = {
      {"as built",
       [](MapScene&) {},
       {{{100, 0}, "A"},
        {{103, 0}, "B"},
        {{95, 10}, "Fence"},
        {{100, 5}, "Zone"},
        {{101.5f, 0}, "none"},
        {{100, 0}, "none", zoneMask},
        {{100, 5}, "Zone", zoneMask}}},
      {"a wall moved",
       [](MapScene& m) {
         m.a.transform().SetLocalPosition(Vector3{0, -3, 0});
       },
       {{{100, -3}, "A"}, {{100, 0}, "none"}, {{103, 0}, "B"}}},
      {"a wall rotated",
       [](MapScene& m) { m.b.transform().SetRotation(45); },
       {{{103, 0.65f}, "B"}, {{103.45f, 0.45f}, "none"}, {{100, 0}, "A"}}},
      {"a wall destroyed",
       [](MapScene& m) { m.Destroy(m.a); },
       {{{100, 0}, "none"}, {{103, 0}, "B"}, {{95, 10}, "Fence"}}},
      {"the map moved",
       [](MapScene& m) {
         m.map.transform().SetPosition(Vector2{100, 20});
       },
       {{{100, 20}, "A"},
        {{103, 20}, "B"},
        {{95, 30}, "Fence"},
        {{100, 0}, "none"},
        {{95, 10}, "none"}}},
      {"the layer object scaled",
       [](MapScene& m) {
         // Scaling about (100, 0) doubles distances as well as sizes: A covers x 99 to 101, B
         // moves from 103 to 106 and the fence from y 10 to 20.
         m.walls.transform().SetLocalScale({2, 2, 1});
       },
       {{{100.9f, 0}, "A"}, {{106, 0}, "B"}, {{103, 0}, "none"}, {{90, 20}, "Fence"}}},
      {"a wall taken out of the map, the map destroyed",
       [](MapScene& m) {
         // A has to leave first, or it would be destroyed with its parents. It keeps its world
         // position, so it is still expected at (100, 0).
         m.a.SetParent(nullptr);
         m.scene.engine().DestroyImmediate(m.map);  // before the world hears of the move
       },
       {{{100, 0}, "A"}, {{103, 0}, "none"}, {{100, 5}, "none"}, {{95, 10}, "none"}}},
      {"a wall given a body",
       [](MapScene& m) { m.a.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic); },
       {{{100, 0}, "A"}, {{103, 0}, "B"}}},
  };
  for (const auto& c : cases) {
    MapScene m;
    c.change(m);
    m.scene.Step();
    for (const Probe& p : c.probes)
      EXPECT_EQ(NameOf(m.scene.world().OverlapCircle(p.point, 0.01f, p.mask)), p.hit)
          << c.name << " at " << p.point.x << ", " << p.point.y;
  }
}

TEST(SharedStaticBodies, EachWallTouchesAsItsOwnObject) {
  // A ball resting against wall A; B stands two units further on.
  struct Case {
    const char* name;
    std::function<void(MapScene&, Rigidbody2D& ball)> change;
    Log ball;
    Log wallA;  // unread when the wall is gone
  };
  const Log touching{"collision enter A"};
  const Case cases[] = {
      {"nothing", [](MapScene&, Rigidbody2D&) {}, touching, {"collision enter Ball"}},
      {"the wall destroyed",
       [](MapScene& m, Rigidbody2D&) { m.Destroy(m.a); },
       {"collision enter A", "collision exit A"},
       {}},
      {"the wall moved away",
       [](MapScene& m, Rigidbody2D&) {
         m.a.transform().SetLocalPosition(Vector3{0, -5, 0});
       },
       {"collision enter A", "collision exit A"},
       {"collision enter Ball", "collision exit Ball"}},
      {"the wall moved along its face",
       [](MapScene& m, Rigidbody2D&) {
         // A's right face now spans y -0.4 to 0.6 and still meets the ball at y 0, so the contact
         // must carry on without an exit and a second enter.
         m.a.transform().SetLocalPosition(Vector3{0, 0.1f, 0});
       },
       touching,
       {"collision enter Ball"}},
      {"a wall beside it destroyed",
       [](MapScene& m, Rigidbody2D&) { m.Destroy(m.b); },
       touching,
       {"collision enter Ball"}},
      {"a second wall moved against the ball",
       [](MapScene& m, Rigidbody2D&) {
         m.b.transform().SetLocalPosition(Vector3{1.85f, 0, 0});
       },
       {"collision enter A", "collision enter B"},
       {"collision enter Ball"}},
      {"a zone moved over the ball",
       [](MapScene& m, Rigidbody2D&) {
         m.zone.transform().SetLocalPosition(Vector3{0.9f, 0, 0});
       },
       {"collision enter A", "trigger enter Zone"},
       {"collision enter Ball"}},
      {"the map moved away",
       [](MapScene& m, Rigidbody2D&) {
         m.map.transform().SetPosition(Vector2{100, 50});
       },
       {"collision enter A", "collision exit A"},
       {"collision enter Ball", "collision exit Ball"}},
      {"the wall put on a layer nothing touches",
       [](MapScene& m, Rigidbody2D&) { m.a.SetLayer(m.scene.Layer("MapConfiner")); },
       {"collision enter A", "collision exit A"},
       {"collision enter Ball", "collision exit Ball"}},
      {"the ball ignores the walls' layer",
       [](MapScene& m, Rigidbody2D& ball) {
         ball.GetComponent<CircleCollider2D>()->SetIgnoreLayer(m.scene.Layer("FullCollision"),
                                                               true);
       },
       {"collision enter A", "collision exit A"},
       {"collision enter Ball", "collision exit Ball"}},
  };
  for (const auto& c : cases) {
    MapScene m;
    Recorder& wallLog = m.a.AddComponent<Recorder>();
    // With radius 0.5 the ball's left edge starts at x 100.4, 0.1 inside A's face at 100.5, so the
    // first steps bring a contact.
    Rigidbody2D& ball = m.scene.Body("Ball", {100.9f, 0}, 0.5f, RigidbodyType2D::Dynamic, "Player");
    ball.SetFreezeRotation(true);
    Recorder& ballLog = ball.gameObject().AddComponent<Recorder>();
    m.scene.Step(3);
    // Without this contact the change would prove nothing. The logs are not cleared afterwards, so
    // the expected lists begin with it too.
    ASSERT_EQ(ballLog.log, touching) << c.name;
    c.change(m, ball);
    m.scene.Step(5);
    EXPECT_EQ(ballLog.log, c.ball) << c.name;
    // A's Recorder goes when A is destroyed, so wallLog must not be read then; an empty list in
    // the table marks that case.
    if (!c.wallA.empty()) {
      EXPECT_EQ(wallLog.log, c.wallA) << c.name;
    }
  }
}

}  // namespace
}  // namespace physics_test
