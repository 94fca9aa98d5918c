#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using engine::Collider2D;
using engine::Collision2D;

// The name of the body a collider stands for: its Rigidbody2D's object, or its own.
std::string BodyName(const Collider2D& c) {
  return c.attachedRigidbody() ? c.attachedRigidbody()->gameObject().name() : c.gameObject().name();
}

// Writes down every physics callback its object receives.
class Recorder final : public engine::Component {
 public:
  std::vector<std::string> log;
  std::function<void(Collider2D&)> onTriggerEnter;
  Collision2D lastCollision;

  void OnTriggerEnter2D(Collider2D& other) override {
    log.push_back("trigger enter " + BodyName(other));
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    log.push_back("trigger exit " + BodyName(other));
  }
  void OnCollisionEnter2D(const Collision2D& collision) override {
    log.push_back("collision enter " + collision.gameObject->name());
    lastCollision = collision;
  }
  void OnCollisionExit2D(const Collision2D& collision) override {
    log.push_back("collision exit " + collision.gameObject->name());
  }
};

using Log = std::vector<std::string>;

// A protection zone and a player standing in it.
struct ZoneScene {
  ZoneScene()
      : zone(scene.Box("Zone", {0, 0}, {4, 4}, "ProtectionZone", true)
                 .gameObject()
                 .AddComponent<Recorder>()),
        player(scene.Body("Player", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, "Player")) {
    playerLog = &player.gameObject().AddComponent<Recorder>();
    scene.Step();
  }

  PhysicsScene scene;
  Recorder& zone;
  Rigidbody2D& player;
  Recorder* playerLog;

  CircleCollider2D& Collider() { return *player.GetComponent<CircleCollider2D>(); }
};

TEST(ZoneTrigger, BothSidesHearTheEnterAfterTheStep) {
  ZoneScene z;
  EXPECT_EQ(z.zone.log, (Log{"trigger enter Player"}));
  EXPECT_EQ(z.playerLog->log, (Log{"trigger enter Zone"}));
  z.scene.Step(3);
  EXPECT_EQ(z.zone.log.size(), 1u);
}

TEST(ZoneTrigger, LeavingRaisesOneExit) {
  struct Way {
    const char* name;
    std::function<void(ZoneScene&)> leave;
  };
  const Way ways[] = {
      {"walks out",
       [](ZoneScene& z) {
         z.player.SetVelocity({50, 0});
       }},
      {"moved by code",
       [](ZoneScene& z) {
         z.player.transform().SetPosition(Vector2{9, 0});
       }},
      {"destroyed", [](ZoneScene& z) { z.scene.engine().Destroy(z.player.gameObject()); }},
      {"deactivated", [](ZoneScene& z) { z.player.gameObject().SetActive(false); }},
      {"collider disabled", [](ZoneScene& z) { z.Collider().SetEnabled(false); }},
      {"not simulated", [](ZoneScene& z) { z.player.SetSimulated(false); }},
      {"ghost",
       [](ZoneScene& z) { z.Collider().SetIgnoreLayer(z.scene.Layer("ProtectionZone"), true); }},
      {"changes layer",
       [](ZoneScene& z) { z.player.gameObject().SetLayer(z.scene.Layer("MapConfiner")); }},
  };
  for (const auto& way : ways) {
    ZoneScene z;
    way.leave(z);
    z.scene.Step(5);
    EXPECT_EQ(z.zone.log, (Log{"trigger enter Player", "trigger exit Player"})) << way.name;
  }
}

// A zone looks again only where something changed since its last look. After steps with
// nothing moving, it must still see each of these, however small the move.
TEST(ZoneTrigger, AZoneLeftAloneStillSeesWhatChangesOverIt) {
  struct Case {
    const char* name;
    Vector2 start;  // the player's; the zone spans -2..2
    std::function<void(ZoneScene&)> perStep;
    const char* seen;
  };
  auto creep = [](float dx) {
    return [dx](ZoneScene& z) {
      const engine::Vector3 at = z.player.transform().position();
      z.player.transform().SetPosition(Vector2{at.x + dx, at.y});
    };
  };
  const Case cases[] = {
      // Each step moves the player far less than the index re-files it for.
      {"a player creeping in", {2.6f, 0}, creep(-0.05f), "trigger enter Player"},
      {"a player creeping out", {2.4f, 0}, creep(0.05f), "trigger exit Player"},
      {"a player walking in slowly",
       {2.6f, 0},
       [](ZoneScene& z) {
         z.player.SetVelocity({-2.5f, 0});
       },
       "trigger enter Player"},
      {"a player turned kinematic",
       {0, 0},
       [](ZoneScene& z) { z.player.SetBodyType(RigidbodyType2D::Kinematic); },
       "trigger exit Player"},
      {"the zone moved onto a still player",
       {5, 0},
       [](ZoneScene& z) {
         z.zone.transform().SetPosition(Vector2{5, 0});
       },
       "trigger enter Player"},
  };
  for (const Case& c : cases) {
    ZoneScene z;
    z.player.transform().SetPosition(c.start);
    z.scene.Step(5);
    z.zone.log.clear();
    for (int i = 0; i < 6 && z.zone.log.empty(); ++i) {
      c.perStep(z);
      z.scene.Step();
    }
    EXPECT_EQ(z.zone.log, (Log{c.seen})) << c.name;
  }
}

TEST(ZoneTrigger, ComingBackEntersAgain) {
  ZoneScene z;
  z.player.gameObject().SetActive(false);
  z.scene.Step();
  z.player.gameObject().SetActive(true);
  z.scene.Step();
  EXPECT_EQ(z.zone.log,
            (Log{"trigger enter Player", "trigger exit Player", "trigger enter Player"}));
}

// A zone whose layer comes to touch nothing, by its own layer or by the matrix, is kept apart
// from the contacts; its contacts must end there and start again when it touches again.
TEST(ZoneTrigger, AZoneThatComesToTouchNothingExitsAndEntersAgain) {
  struct Way {
    const char* name;
    std::function<void(ZoneScene&, bool)> touch;
  };
  const Way ways[] = {
      {"its layer",
       [](ZoneScene& z, bool touches) {
         z.zone.gameObject().SetLayer(z.scene.Layer(touches ? "ProtectionZone" : "MapConfiner"));
       }},
      {"the matrix",
       [](ZoneScene& z, bool touches) {
         std::ifstream file(EMBERVEIL_SOURCE_DIR "/content/settings/layers.json");
         auto doc = nlohmann::json::parse(file);
         if (!touches) doc["ignoreCollisions"].push_back({"ProtectionZone", "*"});
         z.scene.world().SetLayers(LayerSettings::Parse(doc.dump(), "layers"));
       }},
  };
  for (const auto& way : ways) {
    ZoneScene z;
    way.touch(z, false);
    z.scene.Step(3);
    EXPECT_EQ(z.zone.log, (Log{"trigger enter Player", "trigger exit Player"})) << way.name;
    EXPECT_EQ(NameOf(z.scene.world().OverlapPoint({1.5f, 1.5f})), "Zone") << way.name;
    way.touch(z, true);
    z.scene.Step(3);
    EXPECT_EQ(z.zone.log,
              (Log{"trigger enter Player", "trigger exit Player", "trigger enter Player"}))
        << way.name;
  }
}

TEST(ZoneTrigger, AnObjectWithSeveralCollidersEntersAndExitsOnce) {
  ZoneScene z;
  auto& second = z.player.gameObject().AddComponent<CircleCollider2D>();
  second.SetOffset({0.3f, 0});
  z.scene.Step();
  EXPECT_EQ(z.zone.log, (Log{"trigger enter Player"}));
  second.SetEnabled(false);  // one collider of two leaves: still inside
  z.scene.Step();
  EXPECT_EQ(z.zone.log, (Log{"trigger enter Player"}));
  second.SetEnabled(true);
  z.player.SetVelocity({50, 0});
  z.scene.Step(5);
  EXPECT_EQ(z.zone.log, (Log{"trigger enter Player", "trigger exit Player"}));
}

// A zone crossed at once by bodies of one piece and by one of several pieces (a concave
// polygon): each enters when its first piece does and exits when its last one has left.
TEST(ZoneTrigger, BodiesOfOneAndOfSeveralPiecesCrossingAZoneEnterAndExitOnce) {
  PhysicsScene scene;
  Recorder& zone = scene.Box("Zone", {0, 0}, {4, 4}, "ProtectionZone", true)
                       .gameObject()
                       .AddComponent<Recorder>();
  GameObject& l = scene.Object("L", {-5, -1}, "Monster");
  auto& shape = l.AddComponent<engine::physics::PolygonCollider2D>();
  shape.SetPoints({{0, 0}, {2, 0}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {0, 0.5f}});
  std::vector<Rigidbody2D*> bodies{&l.AddComponent<Rigidbody2D>()};
  for (auto [name, x, y] :
       {std::tuple{"A", -3.0f, 1.6f}, std::tuple{"B", -4.0f, -1.6f}, std::tuple{"C", -6.0f, 1.6f}})
    bodies.push_back(&scene.Body(name, {x, y}, 0.2f, RigidbodyType2D::Dynamic, "Player"));
  for (Rigidbody2D* body : bodies) {
    body->SetFreezeRotation(true);
    body->SetVelocity({5, 0});
  }
  float lLeftAtExit = 0, lRightAtEnter = 0;
  for (int i = 0; i < 120; ++i) {
    const size_t before = zone.log.size();
    const engine::Rect at = shape.bounds();
    scene.Step();
    for (size_t e = before; e < zone.log.size(); ++e) {
      if (zone.log[e] == "trigger enter L") lRightAtEnter = at.x + at.width;
      if (zone.log[e] == "trigger exit L") lLeftAtExit = at.x;
    }
  }
  for (const char* name : {"L", "A", "B", "C"}) {
    EXPECT_EQ(std::count(zone.log.begin(), zone.log.end(), std::string("trigger enter ") + name), 1)
        << name;
    const auto enter =
        std::find(zone.log.begin(), zone.log.end(), std::string("trigger enter ") + name);
    const auto exit =
        std::find(zone.log.begin(), zone.log.end(), std::string("trigger exit ") + name);
    EXPECT_TRUE(exit != zone.log.end() && enter < exit) << name;
  }
  // Where the L stood before the step that raised each, the one its move was seen in; Box2D's
  // polygons have a skin of a centimetre.
  EXPECT_GT(lRightAtEnter, -2.05f);
  EXPECT_GT(lLeftAtExit, 1.95f);
}

// A player whose body has no collider of its own: its two colliders sit on child objects, both
// inside the zone.
struct ChildrenScene {
  ChildrenScene()
      : zone(scene.Box("Zone", {0, 0}, {6, 6}, "ProtectionZone", true)
                 .gameObject()
                 .AddComponent<Recorder>()),
        player(scene.Object("Player", {0, 0}, "Player")) {
    for (auto [name, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
      GameObject& child = scene.Circle(name, {x, 0}, 0.4f, "Player").gameObject();
      child.SetParent(&player);
      children.push_back(&child);
      childLogs.push_back(&child.AddComponent<Recorder>());
    }
    body = &player.AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    playerLog = &player.AddComponent<Recorder>();
    scene.Step();
  }

  PhysicsScene scene;
  Recorder& zone;
  GameObject& player;
  Rigidbody2D* body = nullptr;
  Recorder* playerLog = nullptr;
  std::vector<GameObject*> children;
  std::vector<Recorder*> childLogs;
};

TEST(ZoneTrigger, ABodyWithCollidersOnChildrenEntersAndExitsOnce) {
  struct Way {
    const char* name;
    std::function<void(ChildrenScene&, GameObject& child)> leave;
    bool oneChildAtATime;  // else done once to the whole player
    bool playerLives;
  };
  const Way ways[] = {
      {"child colliders disabled",
       [](ChildrenScene&, GameObject& c) { c.GetComponent<CircleCollider2D>()->SetEnabled(false); },
       true, true},
      {"children moved out by code",
       [](ChildrenScene&, GameObject& c) {
         c.transform().SetPosition(Vector2{20, 0});
       },
       true, true},
      {"children deactivated", [](ChildrenScene&, GameObject& c) { c.SetActive(false); }, true,
       true},
      {"children destroyed", [](ChildrenScene& s, GameObject& c) { s.scene.engine().Destroy(c); },
       true, true},
      {"children taken off the body", [](ChildrenScene&, GameObject& c) { c.SetParent(nullptr); },
       true, true},
      {"walks out",
       [](ChildrenScene& s, GameObject&) {
         s.body->SetVelocity({80, 0});
       },
       false, true},
      {"deactivated", [](ChildrenScene& s, GameObject&) { s.player.SetActive(false); }, false,
       false},
      {"destroyed", [](ChildrenScene& s, GameObject&) { s.scene.engine().Destroy(s.player); },
       false, false},
      {"rigidbody disabled", [](ChildrenScene& s, GameObject&) { s.body->SetEnabled(false); },
       false, true},
      {"rigidbody destroyed",
       [](ChildrenScene& s, GameObject&) { s.scene.engine().Destroy(*s.body); }, false, true},
      {"not simulated", [](ChildrenScene& s, GameObject&) { s.body->SetSimulated(false); }, false,
       true},
  };
  for (const auto& way : ways) {
    ChildrenScene s;
    ASSERT_EQ(s.zone.log, (Log{"trigger enter Player"})) << way.name;
    ASSERT_EQ(s.playerLog->log, (Log{"trigger enter Zone"})) << way.name;
    for (Recorder* child : s.childLogs) EXPECT_TRUE(child->log.empty()) << way.name;
    if (way.oneChildAtATime) {
      way.leave(s, *s.children[0]);
      s.scene.Step(3);
      EXPECT_EQ(s.zone.log, (Log{"trigger enter Player"})) << way.name << ": one still inside";
      way.leave(s, *s.children[1]);
    } else {
      way.leave(s, s.player);
    }
    s.scene.Step(5);
    EXPECT_EQ(s.zone.log, (Log{"trigger enter Player", "trigger exit Player"})) << way.name;
    if (way.playerLives) {
      EXPECT_EQ(s.playerLog->log, (Log{"trigger enter Zone", "trigger exit Zone"})) << way.name;
    }
  }
}

// A zone over more players than the index reads as a short list: it walks the crowd's list when
// the zone covers much of the crowd and its tree when the crowd spreads far wider, and either way
// the zone sees the players that are destroyed, switched off, moved in or out, and that come.
TEST(ZoneTrigger, AZoneOverACrowdSeesEveryChangeInIt) {
  // Players stand on a grid of half units off the zone's edges (it spans -3..3), never on one.
  auto grid = [](int i) { return 0.25f + 0.5f * static_cast<float>(i); };
  for (const bool spread : {false, true}) {
    PhysicsScene scene;
    Recorder& zone = scene.Box("Zone", {0, 0}, {6, 6}, "ProtectionZone", true)
                         .gameObject()
                         .AddComponent<Recorder>();
    std::mt19937 random{7};
    std::uniform_int_distribution<int> near(-9, 8), far(-80, 79);
    std::vector<Rigidbody2D*> players;
    auto add = [&](Vector2 at) {
      players.push_back(&scene.Body("P" + std::to_string(players.size()), at, 0.2f,
                                    RigidbodyType2D::Dynamic, "Player"));
    };
    for (int i = 0; i < 150; ++i) {
      const bool away = spread && i % 2 == 1;
      add({grid(away ? far(random) : near(random)), grid(away ? far(random) : near(random))});
    }
    std::set<std::string> inside;  // as the zone's callbacks tell it
    auto check = [&](int round) {
      for (const std::string& e : zone.log) {
        if (e.starts_with("trigger enter ")) {
          EXPECT_TRUE(inside.insert(e.substr(14)).second) << e;
        }
        if (e.starts_with("trigger exit ")) {
          EXPECT_EQ(inside.erase(e.substr(13)), 1u) << e;
        }
      }
      zone.log.clear();
      std::set<std::string> truth;
      for (Rigidbody2D* p : players) {
        if (!p || !p->GetComponent<CircleCollider2D>()->enabled()) continue;
        const Vector2 at = p->position();
        if (std::abs(at.x) < 3 && std::abs(at.y) < 3) truth.insert(p->gameObject().name());
      }
      EXPECT_EQ(inside, truth) << (spread ? "spread, " : "gathered, ") << "round " << round;
    };
    scene.Step();
    check(0);
    for (int round = 1; round <= 6; ++round) {
      for (size_t i = round; i < players.size(); i += 7) {
        Rigidbody2D*& p = players[i];
        if (!p) continue;
        switch ((i / 7 + round) % 4) {
          case 0:
            scene.engine().Destroy(p->gameObject());
            p = nullptr;
            break;
          case 1: {
            auto* circle = p->GetComponent<CircleCollider2D>();
            circle->SetEnabled(!circle->enabled());
            break;
          }
          case 2:
            p->transform().SetPosition(p->position() + Vector2{1.5f, 0.5f} * (round % 2 ? -1.0f : 1.0f));
            break;
          default:
            p->transform().SetPosition(Vector2{grid(near(random)), grid(near(random))});
        }
      }
      // The last to come, beside the zone, were moved about the index as others left it: they
      // step into the zone now.
      for (int k = 0; k < 5; ++k)
        if (Rigidbody2D* p = players[players.size() - 5 + k])
          p->transform().SetPosition(Vector2{grid(k - 2), grid(round - 3)});
      for (int k = 0; k < 5; ++k) add({grid(7 + k % 2), grid(k - 2)});
      scene.Step();
      check(round);
    }
  }
}

TEST(ZoneTrigger, ReshapingAColliderInsideRaisesNothing) {
  ZoneScene z;
  z.Collider().SetRadius(0.7f);
  z.Collider().SetOffset({0.1f, 0});
  z.scene.Step(2);
  EXPECT_EQ(z.zone.log, (Log{"trigger enter Player"}));
}

TEST(ZoneTrigger, CallbacksMayChangeTheWorld) {
  // Box2D forbids changes inside its own callbacks; ours come after the step.
  ZoneScene z;
  GameObject& other =
      z.scene.Body("Other", {0, 1}, 0.3f, RigidbodyType2D::Dynamic, "Monster").gameObject();
  z.zone.onTriggerEnter = [&](Collider2D& entering) {
    if (&entering.gameObject() != &other) return;
    entering.gameObject().AddComponent<BoxCollider2D>();
    z.player.gameObject().SetActive(false);
  };
  z.scene.Step();
  EXPECT_EQ(z.zone.log,
            (Log{"trigger enter Player", "trigger enter Other", "trigger exit Player"}));
}

TEST(ZoneTrigger, ACallbackMayDestroyWhatEnteredAtOnce) {
  // A zone that collects what enters it: the collected object and its collider are gone before
  // the rest of the step's callbacks, its own included.
  PhysicsScene scene;
  auto& zone = scene.Box("Zone", {0, 0}, {4, 4}, "ProtectionZone", true)
                   .gameObject()
                   .AddComponent<Recorder>();
  for (const char* name : {"First", "Second"}) {
    GameObject& pickup = scene.Circle(name, {0, 0}, 0.3f, "Monster", true).gameObject();
    pickup.AddComponent<Rigidbody2D>();
    pickup.AddComponent<Recorder>();
  }
  zone.onTriggerEnter = [&](Collider2D& entering) {
    scene.engine().DestroyImmediate(entering.gameObject());
  };
  scene.Step(2);
  EXPECT_EQ(zone.log.size(), 2u);
  EXPECT_EQ(scene.world().OverlapPoint({0, 0}), zone.gameObject().GetComponent<BoxCollider2D>());
}

// Which pairs a trigger touches: the layers collide both ways, one of the two bodies is
// dynamic. Each case overlaps a trigger with another collider from the start.
TEST(ZoneTrigger, TouchesFollowTheBodiesAndTheLayers) {
  struct Side {
    const char* layer;
    const char* body;  // "static" (no Rigidbody2D), "dynamic", "kinematic"
    bool trigger;
  };
  struct Case {
    const char* name;
    Side zone, other;
    bool touches;
  };
  const Case cases[] = {
      {"a player in a static zone",
       {"ProtectionZone", "static", true},
       {"Player", "dynamic", false},
       true},
      {"a kinematic body in a static zone",
       {"ProtectionZone", "static", true},
       {"Player", "kinematic", false},
       false},
      {"a moving area over a player",
       {"Trigger", "kinematic", true},
       {"Player", "dynamic", false},
       true},
      {"a moving area over a wall",
       {"Trigger", "kinematic", true},
       {"Default", "static", false},
       false},
      {"two static zones", {"ProtectionZone", "static", true}, {"Trigger", "static", true}, false},
      {"a player's trigger in a zone",
       {"ProtectionZone", "static", true},
       {"Player", "dynamic", true},
       true},
      {"two players' triggers", {"Player", "dynamic", true}, {"Player", "dynamic", true}, false},
      {"the map confiner", {"MapConfiner", "static", true}, {"Player", "dynamic", false}, false},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    auto make = [&](const char* name, const Side& side) -> Recorder& {
      Collider2D& collider = scene.Circle(name, {0, 0}, 1, side.layer, side.trigger);
      GameObject& object = collider.gameObject();
      if (std::string(side.body) != "static")
        object.AddComponent<Rigidbody2D>().SetBodyType(std::string(side.body) == "dynamic"
                                                           ? RigidbodyType2D::Dynamic
                                                           : RigidbodyType2D::Kinematic);
      return object.AddComponent<Recorder>();
    };
    Recorder& zone = make("Zone", c.zone);
    Recorder& other = make("Other", c.other);
    scene.Step(2);
    EXPECT_EQ(zone.log, c.touches ? Log{"trigger enter Other"} : Log{}) << c.name;
    EXPECT_EQ(other.log, c.touches ? Log{"trigger enter Zone"} : Log{}) << c.name;
    if (!c.touches) continue;
    // And the touch ends when the other goes: its exit on both sides, at once.
    scene.engine().Destroy(other.gameObject());
    scene.Step();
    EXPECT_EQ(zone.log.back(), "trigger exit Other") << c.name;
  }
}

TEST(PhysicsContact, SolidBodiesCollideAndPart) {
  PhysicsScene scene;
  auto& wall =
      scene.Box("Wall", {3, 0}, {1, 10}, "FullCollision").gameObject().AddComponent<Recorder>();
  Rigidbody2D& ball = scene.Body("Ball", {0, 0}, 0.5f);
  ball.SetFreezeRotation(true);
  auto& ballLog = ball.gameObject().AddComponent<Recorder>();
  ball.SetVelocity({5, 0});
  scene.Step(50);
  EXPECT_EQ(wall.log, (Log{"collision enter Ball"}));
  EXPECT_EQ(ballLog.log, (Log{"collision enter Wall"}));
  EXPECT_LT(ball.transform().position().x, 2.01f);  // stopped at the wall's face
  ASSERT_FALSE(ballLog.lastCollision.contacts.empty());
  EXPECT_NEAR(ballLog.lastCollision.contacts[0].normal.x, -1, 1e-3);  // towards the ball
  EXPECT_NEAR(wall.lastCollision.contacts[0].normal.x, 1, 1e-3);      // towards the wall
  EXPECT_EQ(wall.lastCollision.rigidbody, &ball);
  EXPECT_EQ(ballLog.lastCollision.rigidbody, nullptr);
  EXPECT_NEAR(wall.lastCollision.relativeVelocity.x, 5, 1e-3);

  ball.SetVelocity({-5, 0});
  scene.Step(5);
  EXPECT_EQ(wall.log, (Log{"collision enter Ball", "collision exit Ball"}));
}

TEST(PhysicsContact, TheLayerMatrixAndGhostModeDecideWhoTouches) {
  struct Case {
    const char* name;
    const char* otherLayer;
    bool ghost;
    bool touches;
  };
  const Case cases[] = {
      {"player and monster", "Monster", false, true},
      {"two players", "Player", false, false},
      {"player and the map confiner", "MapConfiner", false, false},
      {"a ghost and a monster", "Monster", true, false},
  };
  for (const auto& c : cases) {
    PhysicsScene scene;
    Rigidbody2D& player = scene.Body("Player", {0, 0}, 0.5f, RigidbodyType2D::Dynamic, "Player");
    auto& log = player.gameObject().AddComponent<Recorder>();
    if (c.ghost)
      player.GetComponent<CircleCollider2D>()->SetIgnoreLayer(scene.Layer(c.otherLayer), true);
    scene.Box("Other", {2, 0}, {1, 4}, c.otherLayer);
    player.SetVelocity({4, 0});
    scene.Step(50);
    EXPECT_EQ(log.log.size(), c.touches ? 1u : 0u) << c.name;
    EXPECT_EQ(player.transform().position().x < 1.6f, c.touches) << c.name;  // passed through?
  }
}

}  // namespace
}  // namespace physics_test
