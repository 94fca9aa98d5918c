// The server's check of the moves a client reports, end to end: one server, an honest viewer and
// a scripted cheater on the memory transport, on a small map with walls of several thicknesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerMovementValidatorModule.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using game::PlayerMovementModule;
using game::PlayerMovementValidatorModule;
using Player = testing_support::GameServerWorld::Player;

// The fixture map's lower-left corner in the world.
constexpr Vector2 kMap{200, 0};
constexpr float kMapWidth = 30, kMapHeight = 10;

Vector2 OnMap(float x, float y) { return {kMap.x + x, kMap.y + y}; }

struct MovementWorld : testing_support::GameServerWorld {
  MovementWorld() {
    engine::Engine::Scope scope(server.engine);
    engine::assets::LoadMap(server.engine, "tests/game/core/fixtures/movement/walls.tmj",
                            {.offset = kMap, .server = true});
  }

  // Both on the walls map, the cheater at `at`, the viewer two units behind, seeing each other.
  void Stage(Player& cheater, Player& viewer, Vector2 at) {
    {
      engine::Engine::Scope scope(server.engine);
      for (Player* p : {&cheater, &viewer})
        p->OnServer<PlayerMovementModule>().TeleportToSpot("walls_start");
      cheater.OnServer<PlayerMovementModule>().ChangePosition(at);
      viewer.OnServer<PlayerMovementModule>().ChangePosition(at - Vector2{2, 0});
    }
    ASSERT_TRUE(RunUntil([&] {
      return Sees(viewer.client, cheater.object) && Sees(cheater.client, viewer.object) &&
             Vector2::Distance(Own(cheater), at) < 1e-3f &&
             Vector2::Distance(Seen(cheater, viewer), at) < 1e-3f;
    }));
  }

  static Vector2 Server(Player& p) { return p.object.transform().position(); }
  static Vector2 Own(Player& p) {
    return p.SeenBy<engine::net::NetworkTransform>(p.client).transform().position();
  }
  static Vector2 Seen(Player& p, Player& viewer) {
    return p.SeenBy<engine::net::NetworkTransform>(viewer.client).transform().position();
  }

  // The owner's client reports this place with its next send and hears the answer before the
  // next report; every frame meanwhile is watched.
  void Report(Player& cheater, Vector2 to, const std::function<void()>& watch) {
    {
      engine::Engine::Scope scope(cheater.client.engine());
      auto& t = cheater.SeenBy<engine::net::NetworkTransform>(cheater.client).transform();
      t.SetPosition({to.x, to.y, 0});
    }
    for (int i = 0; i < 5; ++i) {
      Frame();
      watch();
    }
  }

  // The server log lines about the character's movement, once at least one has come.
  int Logged(const std::string& name) {
    const std::string line = "[INVALID MOVEMENT DETECTED] Player " + name + " moved. ";
    int lines = 0;
    WaitFor([&] {
      lines = 0;
      for (const auto& post : backend.server.WebhookPosts("server-log"))
        lines += post.Content.find(line) != std::string::npos &&
                 post.Content.find("Distance Per Frame: ") != std::string::npos &&
                 post.Content.find("Player's RTT: ") != std::string::npos;
      return lines > 0;
    });
    return lines;
  }
};

// A cheat: where the cheater starts, the places its client reports in turn, and the places
// nobody may ever see it at.
struct Cheat {
  const char* name;
  Vector2 start;
  std::function<std::vector<Vector2>(Vector2 start)> path;
  std::function<bool(Vector2)> cheated;
  std::function<void(MovementWorld&, Player&)> before = nullptr;
};

// Four long jumps and one honest step, three times: each jump from where its client stands.
std::vector<Vector2> JumpsAndSteps(Vector2 start) {
  std::vector<Vector2> path;
  Vector2 at = start;
  for (int round = 0; round < 3; ++round) {
    for (int jump = 1; jump <= 4; ++jump) path.push_back(at + Vector2{2.0f * jump, 0});
    at = at + Vector2{0.1f, 0};
    path.push_back(at);
  }
  return path;
}

// An honest pace, in a straight line across the wall that stands at x (local) and is `width`
// thick, to beyond it.
std::function<std::vector<Vector2>(Vector2)> Across(float width) {
  return [width](Vector2 start) {
    std::vector<Vector2> path;
    for (float dx = 0.1f; dx < 0.25f + width + 1.0f; dx += 0.1f)
      path.push_back(start + Vector2{dx, 0});
    return path;
  };
}

std::function<bool(Vector2)> PastX(float localX) {
  return [localX](Vector2 p) { return p.x > kMap.x + localX; };
}

// Twice the honest speed, step by step.
std::vector<Vector2> Sprint(Vector2 start) {
  std::vector<Vector2> path;
  for (int i = 1; i <= 40; ++i) path.push_back(start + Vector2{0.5f * static_cast<float>(i), 0});
  return path;
}

// A pong that echoes a ping from 20 s ago: the server's round trip grows as slow pongs make it.
void DelayPongs(MovementWorld& w, Player& cheater) {
  for (int i = 0; i < 10; ++i) {
    cheater.client.net.Send(
        engine::net::NetworkPongMessage{w.server.engine.time().unscaledTime - 20, 0},
        engine::net::kUnreliable);
    w.Frame();
  }
  ASSERT_GT(cheater.object.GetComponent<engine::net::NetworkIdentity>()->connectionToClient()->rtt,
            0.9);
}

// An honest pace along the bottom row.
std::vector<Vector2> Walk(Vector2 start) {
  std::vector<Vector2> path;
  for (int i = 1; i <= 20; ++i) path.push_back(start + Vector2{0.1f * static_cast<float>(i), 0});
  return path;
}

// A dead character does not move until the server respawns it.
void Die(MovementWorld& w, Player& cheater) {
  engine::Engine::Scope scope(w.server.engine);
  cheater.OnServer<game::PlayerStatsModule>().Alive = false;
}

std::vector<Vector2> FarAway(Vector2 start) {
  return {start + Vector2{0, 500},  {5000, 5000},       {-4000, 3},       {1e6f, 0},
          start + Vector2{0.1f, 0}, {kMap.x + 15, 900}, {kMap.x - 50, 5}, {3e4f, -3e4f},
          start + Vector2{0.2f, 0}};
}

bool OffTheMap(Vector2 p) {
  return p.x < kMap.x || p.x > kMap.x + kMapWidth || p.y < kMap.y || p.y > kMap.y + kMapHeight;
}

const Cheat kCheats[] = {
    // Along the bottom row, where no wall stands.
    {"four jumps and a step, repeated", OnMap(3, 0.5f), JumpsAndSteps,
     [](Vector2 p) { return p.x > kMap.x + 3 + 0.3f + 0.3f; }},
    {"across the thin wall", OnMap(9.75f, 5), Across(0.1f), PastX(10.01f)},
    {"across the wall", OnMap(15.75f, 5), Across(1), PastX(16.01f)},
    {"across the thick wall", OnMap(21.75f, 5), Across(3), PastX(22.01f)},
    // 40 sends 0.1 s apart: an honest walk gets 2.4 u/s x 4 s and a store of less than 2 units.
    {"with delayed pongs", OnMap(3, 0.5f), Sprint, [](Vector2 p) { return p.x > kMap.x + 3 + 12; },
     DelayPongs},
    {"far outside the map", OnMap(3, 0.5f), FarAway, OffTheMap},
    {"walking while dead", OnMap(3, 0.5f), Walk, [](Vector2 p) { return p.x > kMap.x + 3 + 0.3f; },
     Die},
};

TEST(MovementValidation, ACheatIsPulledBackLoggedAndNeverShownWhereItCheated) {
  for (const Cheat& cheat : kCheats) {
    SCOPED_TRACE(cheat.name);
    MovementWorld w;
    Player& viewer = w.LogIn("viewer");
    Player& cheater = w.LogIn("cheater");
    w.Stage(cheater, viewer, cheat.start);
    if (cheat.before) cheat.before(w, cheater);
    int seenCheated = 0, heldCheated = 0;
    auto watch = [&] {
      seenCheated += cheat.cheated(MovementWorld::Seen(cheater, viewer));
      heldCheated += cheat.cheated(MovementWorld::Server(cheater));
    };
    for (Vector2 to : cheat.path(cheat.start)) w.Report(cheater, to, watch);
    for (int i = 0; i < 10; ++i) {
      w.Frame();
      watch();
    }
    EXPECT_EQ(seenCheated, 0);
    EXPECT_EQ(heldCheated, 0);
    // Its own client is back where the server holds it, and the viewer sees it there.
    EXPECT_LT(Vector2::Distance(MovementWorld::Own(cheater), MovementWorld::Server(cheater)),
              1e-3f);
    EXPECT_LT(
        Vector2::Distance(MovementWorld::Seen(cheater, viewer), MovementWorld::Server(cheater)),
        1e-3f);
    // However often it was pulled back, one line.
    EXPECT_EQ(w.Logged("cheater"), 1);
  }
}

TEST(MovementValidation, AnHonestWalkAtFullSpeedIsNeverRefused) {
  MovementWorld w;
  Player& viewer = w.LogIn("viewer");
  Player& walker = w.LogIn("walker");
  w.Stage(walker, viewer, OnMap(3, 5));
  const float perFrame = game::GameSettings::PlayerBaseSpeed * 0.02f * 0.02f;
  Vector2 at = OnMap(3, 5);
  for (int leg = 0; leg < 3; ++leg) {
    // A walk up to a wall, a turn along it, a rest.
    for (int i = 0; i < 100; ++i) {
      at = at + (i < 50 ? Vector2{perFrame, 0} : Vector2{0, leg % 2 ? perFrame : -perFrame});
      engine::Engine::Scope scope(walker.client.engine());
      walker.SeenBy<engine::net::NetworkTransform>(walker.client)
          .transform()
          .SetPosition({at.x, at.y, 0});
      w.Frame();
      EXPECT_EQ(walker.OnServer<PlayerMovementValidatorModule>().violationCount(), 0)
          << leg << " " << i;
    }
    w.Frames(25);
  }
  EXPECT_LT(Vector2::Distance(MovementWorld::Server(walker), at), 1e-3f);
  EXPECT_LT(Vector2::Distance(MovementWorld::Seen(walker, viewer), at), 1e-3f);
  EXPECT_TRUE(w.backend.server.WebhookPosts("server-log").empty());
}

TEST(MovementValidation, AServerTeleportIsShownToAllAndTheWalkGoesOnFromThere) {
  MovementWorld w;
  Player& viewer = w.LogIn("viewer");
  Player& walker = w.LogIn("walker");
  w.Stage(walker, viewer, OnMap(3, 5));
  {
    engine::Engine::Scope scope(w.server.engine);
    walker.OnServer<PlayerMovementModule>().ChangePosition(OnMap(12, 5));
  }
  ASSERT_TRUE(w.RunUntil([&] {
    return Vector2::Distance(MovementWorld::Own(walker), OnMap(12, 5)) < 1e-3f &&
           Vector2::Distance(MovementWorld::Seen(walker, viewer), OnMap(12, 5)) < 1e-3f;
  }));
  EXPECT_TRUE(walker.OnServer<PlayerMovementModule>().ghostModeActive());
  auto watch = [] {};
  for (int i = 1; i <= 10; ++i) w.Report(walker, OnMap(12 + 0.1f * i, 5), watch);
  w.Frames(10);
  EXPECT_LT(Vector2::Distance(MovementWorld::Server(walker), OnMap(13, 5)), 1e-3f);
  EXPECT_EQ(walker.OnServer<PlayerMovementValidatorModule>().violationCount(), 0);
}

// The owner says where its character stands: what the server's physics does to the character's
// body (a monster walking into it, what is left of a push) must neither move it where its owner
// never stood, to be saved there, nor make the owner's next honest step look like a jump.
struct Push {
  const char* name;
  std::function<void(MovementWorld&, Player&)> push;
};

const Push kPushes[] = {
    {"a monster's body over it",
     [](MovementWorld& w, Player& p) {
       engine::Engine::Scope scope(w.server.engine);
       auto& monster = w.server.engine.CreateObject("pusher");
       monster.SetLayer(engine::physics::PhysicsWorld::Of(w.server.engine).layers().NameToLayer(
           "Monster"));
       const Vector2 at = MovementWorld::Server(p);
       monster.transform().SetPosition({at.x + 0.2f, at.y, 0});
       monster.AddComponent<engine::physics::Rigidbody2D>();
       monster.AddComponent<engine::physics::CircleCollider2D>().SetRadius(0.3f);
     }},
    {"a velocity left on its body",
     [](MovementWorld& w, Player& p) {
       engine::Engine::Scope scope(w.server.engine);
       p.OnServer<engine::physics::Rigidbody2D>().SetVelocity({-3, 1});
     }},
};

TEST(MovementValidation, TheServersPhysicsNeverMovesACharacterFromWhereItsOwnerPutIt) {
  for (const Push& push : kPushes) {
    SCOPED_TRACE(push.name);
    MovementWorld w;
    Player& walker = w.LogIn("walker");
    const Vector2 start = MovementWorld::Own(walker);
    ASSERT_LT(Vector2::Distance(MovementWorld::Server(walker), start), 1e-3f);
    push.push(w, walker);
    float drift = 0;
    for (int i = 0; i < 50; ++i) {
      w.Frame();
      drift = std::max(drift, Vector2::Distance(MovementWorld::Server(walker), start));
    }
    EXPECT_LT(drift, 1e-3f);
    // The owner stood still and was told nothing: it is where it was, and its walk goes on.
    EXPECT_LT(Vector2::Distance(MovementWorld::Own(walker), start), 1e-3f);
    auto watch = [] {};
    for (int i = 1; i <= 5; ++i) w.Report(walker, start + Vector2{0, 0.1f * i}, watch);
    w.Frames(10);
    EXPECT_LT(Vector2::Distance(MovementWorld::Server(walker), start + Vector2{0, 0.5f}), 1e-3f);
    EXPECT_EQ(walker.OnServer<PlayerMovementValidatorModule>().violationCount(), 0);
  }
}

}  // namespace
