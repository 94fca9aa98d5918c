/*
 * Follows a character from map to map and checks what its client does meanwhile: which of three
 * pictures is shown, when the old and new maps swap, and when the character and camera are
 * released. A test sets the map name on the server's character; the name travels to the client's
 * copy, whose map changes run a timed routine and call the load function supplied by the fixture.
 * Since the routine is timed, the checks depend on how many seconds have been run before them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/assets/MapLoader.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/player/GameComponents.h"
#include "game/world/ClientMapChanges.h"
#include "tests/support/NetTestWorld.h"

namespace {

using engine::assets::IsMapLoaded;
using game::ClientMapChanges;
using game::PlayerMapModule;
using game::PlayerMovementModule;

constexpr const char* kPlayer = "Traveller";
constexpr const char* kBounds = "CameraBounds";  // a template tagged as the camera's confiner

// A 20x10 map; with bounds, its "MapConfiner" layer holds a box of the confiner template.
engine::assets::TiledMap MapOf(const std::string& name, bool bounds) {
  // The object's type is the name of a registered template, which brings the confiner tag with it.
  // The box covers the whole map: 20 * 32 = 640 by 10 * 32 = 320 pixels.
  const std::string confiner =
      bounds ? R"({"id": 1, "name": "area", "type": "CameraBounds", "x": 0, "y": 0,
                   "width": 640, "height": 320})"
             : "";
  return engine::assets::ParseTiledMap(
      R"({"orientation": "orthogonal", "width": 20, "height": 10, "tilewidth": 32,
          "tileheight": 32, "layers": [{"type": "objectgroup", "name": "MapConfiner",
          "properties": [{"name": "isTrigger", "type": "bool", "value": true}],
          "objects": [)" +
          confiner + "]}]}",
      name + ".tmj");
}

void Layers(engine::Engine& engine) {
  engine::physics::PhysicsWorld::Of(engine).SetLayers(
      engine::physics::LayerSettings::Load("content/settings/layers.json"));
}

// A server with one travelling character and its client, which shows the world through a follow
// camera and the HUD's three pictures. The maps come from `maps` (name: has a confiner).
struct MapChange : ::testing::Test, testing_support::NetTestWorld {
  std::map<std::string, bool> maps{
      {"start", true}, {"north", true}, {"south", true}, {"void", false}};
  // Counts only loads of names found in maps; an unknown name is turned down before it is counted.
  std::map<std::string, int> loads;
  // Passing false leaves the connecting to the constructor. This member is initialised before the
  // constructor's body runs, when the server is not listening yet.
  Client& client = AddClient(false);
  engine::GameObject* traveller = nullptr;  // the server's
  engine::render::FollowCamera* follow = nullptr;
  ClientMapChanges* changes = nullptr;
  engine::ScopedLogCapture log;

  MapChange() {
    game::RegisterGameComponents();
    engine::ObjectTemplate player;
    player.name = kPlayer;
    player.build = [](engine::GameObject& o) {
      o.AddComponent<engine::net::NetworkIdentity>();
      o.AddComponent<PlayerMapModule>();
      o.AddComponent<PlayerMovementModule>();
    };
    AddTemplate(player);
    engine::ObjectTemplate bounds;
    bounds.name = kBounds;
    bounds.tag = ClientMapChanges::kConfinerTag;
    AddTemplate(bounds);
    Layers(server.engine);
    Listen();
    // Comes after both templates are registered and the server is listening.
    client.net.Connect(client.transport, "memory");

    engine::Engine& c = client.engine();
    engine::Engine::Scope scope(c);
    Layers(c);
    auto& camera = c.CreateObject("Follow Camera");
    camera.SetTag(std::string(engine::render::kFollowCameraTag));
    camera.AddComponent<engine::render::Camera>().OrthographicSize = 2;
    follow = &camera.AddComponent<engine::render::FollowCamera>();
    changes = &ClientMapChanges::Of(c);
    // Stands in for reading map files. Returning false tells the routine that the map could not be
    // loaded, which is how "nowhere" behaves in the tests.
    changes->load = [this, &c](const std::string& scene) {
      auto it = maps.find(scene);
      if (it == maps.end()) return false;
      ++loads[scene];
      engine::assets::LoadMap(c, MapOf(scene, it->second));
      return true;
    };
    changes->background = &c.CreateObject("Background");
    changes->fadeOutPicture = &c.CreateObject("FadeOut");
    changes->fadeInPicture = &c.CreateObject("FadeIn");
    // The fade-in picture is left active here, so the first test can tell that a starting change
    // hides it.
    for (auto* picture : {changes->background.Get(), changes->fadeOutPicture.Get()})
      picture->SetActive(false);

    EXPECT_TRUE(RunUntil([&] { return client.net.isConnected() && Unjoined(); }));
    engine::Engine::Scope onServer(server.engine);
    traveller = server.engine.templates().Instantiate(kPlayer);
    traveller->transform().SetPosition({5, 5, 0});
    // The client calls Ready only after its connection has a character, and the constructor ends
    // once that character has appeared as the client's local player, which Map and Movement rely
    // on.
    net.AddPlayerForConnection(*Unjoined(), *traveller);
    client.net.Ready();
    EXPECT_TRUE(RunUntil([&] { return client.net.localPlayer() != nullptr; }));
  }

  engine::net::NetworkConnection* Unjoined() {
    for (auto& [id, connection] : net.connections())
      if (!connection->identity()) return connection.get();
    return nullptr;
  }
  void MoveTo(const std::string& scene) {
    engine::Engine::Scope scope(server.engine);
    traveller->GetComponent<PlayerMapModule>()->SetCurrentScene(scene);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.02))); }
  // This and Movement return the client's copies, while MoveTo writes to the server's. What they
  // report has therefore crossed the network.
  PlayerMapModule& Map() { return *client.net.localPlayer()->GetComponent<PlayerMapModule>(); }
  PlayerMovementModule& Movement() {
    return *client.net.localPlayer()->GetComponent<PlayerMovementModule>();
  }
  bool Shown(const engine::Ref<engine::GameObject>& picture) { return picture->activeSelf(); }
  // Through to the end of a change started now.
  void Arrive(const std::string& scene) {
    // Two seconds cover the whole routine: the tests find a first change finished after 1.5
    // seconds and a later one after 2.
    MoveTo(scene);
    Seconds(2);
  }
};

TEST_F(MapChange, TheFirstMapComesInBehindTheBackgroundAndTheCharacterWaitsForIt) {
  MoveTo("start");
  // Half a second falls inside the one-second wait, after the name has arrived but before the map
  // loads.
  Seconds(0.5);
  EXPECT_TRUE(Movement().WaitingSceneChange);
  EXPECT_FALSE(Movement().CanMove());
  EXPECT_TRUE(Shown(changes->background));
  EXPECT_FALSE(Shown(changes->fadeOutPicture)) << "the first map has no fade";
  EXPECT_FALSE(Shown(changes->fadeInPicture));
  EXPECT_FALSE(follow->enabled());
  EXPECT_FALSE(IsMapLoaded(client.engine(), "start")) << "the map waits a second behind it";

  // Brings the total to 1.5 seconds, past the wait. The map, the camera's target and bounds, and
  // the character's freedom to move must all have come by then.
  Seconds(1);
  EXPECT_TRUE(IsMapLoaded(client.engine(), "start"));
  EXPECT_FALSE(Movement().WaitingSceneChange);
  EXPECT_TRUE(follow->enabled());
  EXPECT_FALSE(follow->Confiner.empty());
  EXPECT_EQ(follow->Target.Get(), &client.net.localPlayer()->gameObject());
  EXPECT_FALSE(Shown(changes->background));
  EXPECT_TRUE(Shown(changes->fadeInPicture));
  EXPECT_TRUE(changes->firstSceneLoaded());

  // Later changes fade out instead.
  MoveTo("north");
  Seconds(0.5);
  EXPECT_FALSE(Shown(changes->background));
  EXPECT_TRUE(Shown(changes->fadeOutPicture));
  EXPECT_FALSE(Shown(changes->fadeInPicture));
  Seconds(1.5);
  EXPECT_TRUE(IsMapLoaded(client.engine(), "north"));
  EXPECT_FALSE(IsMapLoaded(client.engine(), "start")) << "the old map goes";
  EXPECT_FALSE(Shown(changes->fadeOutPicture));
}

TEST_F(MapChange, TheSameNameAgainChangesNothing) {
  Arrive("start");
  // The server sets it again after a teleport within the same map.
  MoveTo("start");
  // A routine started by the repeated name would still be running at this point, as the first test
  // shows for a real change. The load count confirms that none ran.
  Seconds(0.5);
  EXPECT_FALSE(Map().ChangingMap());
  EXPECT_FALSE(Movement().WaitingSceneChange);
  EXPECT_EQ(loads["start"], 1);
}

TEST_F(MapChange, ASecondChangeRestartsTheRoutineAndLeavesOnlyTheLastMap) {
  struct Case {
    const char* what;
    double before;  // seconds of the first change before the second one
  };
  // The two moments differ in what has to be cleaned up. At 0.5 seconds "north" is not loaded yet,
  // while at 1.05 it is in but the routine has not ended, so the restart must remove it as well.
  for (const Case& c : {Case{"during the fade", 0.5}, Case{"after the first map came in", 1.05}}) {
    SCOPED_TRACE(c.what);
    Arrive("start");
    MoveTo("north");
    Seconds(c.before);
    MoveTo("south");
    // In the second case 1.05 + 0.5 = 1.55 seconds have passed since the first change, yet the
    // character must still wait, because the wait counts from the second.
    Seconds(0.5);
    EXPECT_TRUE(Movement().WaitingSceneChange) << "the restarted change still waits";
    Seconds(1.5);
    EXPECT_TRUE(IsMapLoaded(client.engine(), "south"));
    EXPECT_FALSE(IsMapLoaded(client.engine(), "north"));
    EXPECT_FALSE(IsMapLoaded(client.engine(), "start"));
    EXPECT_FALSE(Movement().WaitingSceneChange);
    EXPECT_FALSE(Shown(changes->fadeOutPicture));
    EXPECT_TRUE(Shown(changes->fadeInPicture));
  }
}

TEST_F(MapChange, AMapWithoutAConfinerOrThatWillNotLoadLetsTheCharacterGoWithAnError) {
  Arrive("start");
  // This map loads but holds no confiner object. The character and the camera must be released all
  // the same, or the player would be stuck.
  Arrive("void");
  EXPECT_TRUE(IsMapLoaded(client.engine(), "void"));
  EXPECT_FALSE(Movement().WaitingSceneChange);
  EXPECT_TRUE(follow->enabled()) << "the camera still follows, unbounded";
  EXPECT_TRUE(follow->Confiner.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no object tagged 'Confiner'"));

  // The load function refuses this name. The previous map is removed only when a new one has come
  // in, so "void" stays.
  Arrive("nowhere");
  EXPECT_FALSE(Movement().WaitingSceneChange);
  EXPECT_TRUE(IsMapLoaded(client.engine(), "void")) << "the old map stays rather than nothing";
}

TEST_F(MapChange, EnteringTheWorldLoadsTheCharactersMapOnceAsked) {
  ClientMapChanges* installed = changes;
  // A client that had no map changes yet when the name came: the entry asks for it.
  client.engine().SetSingleton<game::IMapChanges>(nullptr);
  MoveTo("start");
  Seconds(2);
  EXPECT_FALSE(IsMapLoaded(client.engine(), "start"));
  client.engine().SetSingleton<game::IMapChanges>(installed);
  {
    engine::Engine::Scope scope(client.engine());
    // The name has not changed since it arrived, so putting the handler back loads nothing by
    // itself. This call asks for the map already named.
    Map().LoadCurrentScene();
  }
  Seconds(2);
  EXPECT_TRUE(IsMapLoaded(client.engine(), "start"));
  EXPECT_FALSE(Movement().WaitingSceneChange);
}

}  // namespace
