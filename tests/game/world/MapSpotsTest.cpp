/*
 * Checks named spots on maps and the teleports that lead to them. Small maps are written as JSON
 * text by the helpers and loaded on the server. One test expects a map to be refused when a spot's
 * name is ambiguous; another loads two maps side by side and checks which jumps the validator
 * permits once the world reports that it is loaded. The last one shows that on a client the
 * validator permits nothing and removes its object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentError.h"
#include "engine/assets/MapLoader.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/GameComponents.h"
#include "game/world/MapSpots.h"
#include "game/world/TeleportValidatorModule.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"
#include "tests/support/NetTestWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A 10x10 map of 32-pixel tiles with one object layer of the given objects.
engine::assets::TiledMap MapOf(const std::string& name, const std::string& objects) {
  return engine::assets::ParseTiledMap(
      R"({"orientation": "orthogonal", "width": 10, "height": 10, "tilewidth": 32,
          "tileheight": 32, "layers": [{"type": "objectgroup", "name": "Things", "objects": [)" +
          objects + "]}]}",
      name + ".tmj");
}

std::string Point(int id, const std::string& name, int x, int y) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
         R"(", "point": true, "x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + "}";
}
// A box has neither a type nor the point flag, so its name counts as a spot only if some teleport
// leads to it. That is what sets "gate" apart from "torch" in the cases below.
std::string Box(int id, const std::string& name) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
         R"(", "x": 0, "y": 0, "width": 32, "height": 32})";
}
// The type makes this a teleport placed at a point, not a spot, so its own name may repeat. An
// empty spot gives a teleport that leads nowhere.
std::string Teleport(int id, const std::string& name, int x, int y, const std::string& spot) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
         R"(", "type": "MapTeleport", "point": true, "x": )" + std::to_string(x) + R"(, "y": )" +
         std::to_string(y) +
         R"(, "properties": [{"name": "destinationSpot", "type": "string", "value": ")" + spot +
         R"("}]})";
}

class MapSpots : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameComponents();
    world.Listen();
  }
  engine::Engine& server() { return world.server.engine; }

  testing_support::NetTestWorld world;
  engine::ScopedLogCapture log;
};

TEST_F(MapSpots, ASpotNameThatNamesTwoObjectsOfAMapRefusesTheMap) {
  struct Case {
    const char* what;
    std::string objects;
    const char* problem;  // empty: the map loads
  };
  const Case cases[] = {
      {"two points", Point(1, "arrival", 32, 32) + "," + Point(2, "arrival", 64, 64),
       "spot 'arrival' is the name of 2 objects (ids 1, 2)"},
      {"a teleport's destination named twice",
       Box(1, "gate") + "," + Box(2, "gate") + "," + Teleport(3, "door", 96, 96, "gate"),
       "spot 'gate' is the name of 2 objects (ids 1, 2)"},
      {"names that lead nowhere may repeat", Box(1, "torch") + "," + Box(2, "torch"), ""},
      {"things placed at points may repeat",
       Teleport(1, "door", 32, 32, "") + "," + Teleport(2, "door", 64, 64, ""), ""},
      {"one spot of each name", Point(1, "arrival", 32, 32) + "," + Point(2, "exit", 64, 64), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Scope scope(server());
    // An empty problem marks a map that must load.
    if (*c.problem == 0) {
      EXPECT_NO_THROW(game::LoadWorldMap(server(), MapOf("plain", c.objects)));
      // Later cases load a map of the same name, so this one is taken out and a frame is run
      // before the next.
      engine::assets::UnloadMap(server(), "plain");
      world.Frame();
      continue;
    }
    try {
      game::LoadWorldMap(server(), MapOf("twice", c.objects));
      ADD_FAILURE() << "the map loaded";
    } catch (const engine::assets::ContentError& e) {
      const std::string message = e.what();
      // The error has to name the map as well as the spot and the ids, so that whoever edits the
      // map can find the objects.
      EXPECT_NE(message.find("twice.tmj"), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    // A refused map must leave nothing behind, neither marked as loaded nor as a root object in
    // the scene.
    EXPECT_FALSE(engine::assets::IsMapLoaded(server(), "twice"));
    EXPECT_EQ(server().Find("twice", true), nullptr);
  }
}

TEST_F(MapSpots, TeleportsLeadToTheSpotOfTheirOwnMapBeforeAnyOther) {
  engine::Engine::Scope scope(server());
  // Both maps have an "arrival"; only the east has "hill"; no map has "nowhere".
  game::LoadWorldMap(server(),
                     MapOf("west", Point(1, "arrival", 32, 288) + "," +
                                       Teleport(2, "west_gate", 160, 160, "arrival") + "," +
                                       Teleport(3, "hill_gate", 96, 96, "hill") + "," +
                                       Teleport(4, "broken_gate", 64, 64, "nowhere") + "," +
                                       Teleport(5, "idle_gate", 64, 64, "  ")));
  // The offset moves the whole east map 100 units to the right, so places with the same pixel
  // position on the two maps stay apart in the world.
  game::LoadWorldMap(server(),
                     MapOf("east", Point(1, "arrival", 288, 32) + "," + Point(2, "hill", 160, 32) +
                                       "," + Teleport(3, "east_gate", 160, 160, "arrival")),
                     {.offset = {100, 0}});
  auto& root = server().CreateObject("World");
  auto& loaded = root.AddComponent<game::WorldModule>();
  loaded.SetEnabled(false);  // the maps are in already: the flag is raised by hand below
  auto& validator = root.AddComponent<game::TeleportValidatorModule>();
  // The gates at (5, 5) and (3, 7) are only about 2.8 apart, and the east's hill and arrival are 4
  // apart. A tolerance of 5 would span both distances.
  validator.teleportTolerance = 1;  // the small maps' places lie closer than the usual 5
  world.Frames(3);
  // The validator waits for the flag, because a list built earlier could miss teleports of maps
  // still to come.
  EXPECT_FALSE(validator.built()) << "built before the world reported it was loaded";
  loaded.WorldIsLoaded = true;
  ASSERT_TRUE(world.RunUntil([&] { return validator.built(); }));

  // Pixels count down from the top and world units up from the bottom, 32 pixels to a unit. The
  // west's (32, 288) becomes x = 1 and y = (320 - 288) / 32 = 1. The east's (288, 32) becomes x =
  // 9 + 100 = 109 and y = 9.
  EXPECT_EQ(game::FindSpot(server(), "west", "arrival")->transform().position(), Vector3(1, 1));
  EXPECT_EQ(game::FindSpot(server(), "east", "arrival")->transform().position(), Vector3(109, 9));
  // Asking for a spot on a given map does not fall back to other maps. The hill gate still works
  // below because the validator looks further when its own map has no such spot.
  EXPECT_EQ(game::FindSpot(server(), "west", "hill"), nullptr);
  EXPECT_EQ(game::FindSpots(server(), "arrival").size(), 2u);

  struct Jump {
    Vector2 from, to;
    bool allowed;
  };
  // The start of each jump is a gate's place in world units: west_gate at pixel (160, 160) is (5,
  // 5), and hill_gate at (96, 96) is x = 3, y = (320 - 96) / 32 = 7.
  const Jump jumps[] = {
      {{5, 5}, {1, 1}, true},      // west_gate to the west's arrival
      {{5, 5}, {109, 9}, false},   // not to the east's
      {{105, 5}, {109, 9}, true},  // east_gate to the east's
      {{105, 5}, {1, 1}, false},
      {{3, 7}, {105, 9}, true},  // hill_gate: the one hill, in the other map
  };
  for (const Jump& jump : jumps)
    EXPECT_EQ(validator.IsTeleportAuthorized(Vector3(jump.from), Vector3(jump.to)), jump.allowed)
        << jump.from.x << "," << jump.from.y << " -> " << jump.to.x << "," << jump.to.y;
  // Five teleports are loaded but only three get an entry. The broken gate's spot does not exist,
  // which is logged, and the idle gate's name is only spaces, which counts as no destination and
  // passes without a warning.
  EXPECT_EQ(validator.allowedTeleports.size(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Destination spot 'nowhere' was not found in broken_gate"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "idle_gate"));
}

TEST_F(MapSpots, TheValidatorAnswersOnlyOnTheServer) {
  auto& client = world.AddClient();
  ASSERT_TRUE(world.RunUntil([&] { return client.net.isConnected(); }));
  engine::Engine::Scope scope(client.engine());
  auto& root = client.engine().CreateObject("World");
  auto& validator = root.AddComponent<game::TeleportValidatorModule>();
  // Start and end are the same point here, so the refusal comes from running on a client and not
  // from the distance.
  EXPECT_FALSE(validator.IsTeleportAuthorized({}, {}));
  // The object removes itself only once frames run, which is why the validator could still be
  // asked above. It must not be used after this.
  client.host.Frames(2);
  EXPECT_EQ(client.engine().Find("World", true), nullptr);  // removed itself
}

}  // namespace
