/*
 * Provides a networked world for tests of the day clock and the rain. The constructor prepares the
 * server: it registers the components, adds the clock and viewer templates, sets up the world root
 * and starts listening. Join then adds a client that shows the sample map, gives it a character
 * and returns once the clock's rain module has reached it. Tests change the humidity on the
 * server, run time forward and compare the modules on both sides.
 */
#pragma once
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/PlayerMapModule.h"
#include "game/player/GameComponents.h"
#include "game/world/DayNightCycleModule.h"
#include "game/world/RainModule.h"
#include "game/world/WorldClock.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"
#include "tests/support/NetTestWorld.h"

namespace clock_test {

using game::DayNightCycleModule;
using game::RainModule;

// A server whose world root loads the sample map and spawns the clock, and clients that show
// the sample map with a character on it.
struct ClockWorld : testing_support::NetTestWorld {
  static constexpr const char* kViewer = "Viewer";

  explicit ClockWorld(game::WorldClockSettings clock = Steady()) {
    // The dummy driver lets SDL open audio on machines without a sound device. It has to be set
    // before the first audio system is created, which happens in Join.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    game::RegisterGameComponents();
    AddTemplate(game::MakeWorldClockTemplate(clock));
    engine::ObjectTemplate viewer;
    viewer.name = kViewer;
    viewer.build = [](engine::GameObject& o) {
      o.AddComponent<engine::net::NetworkIdentity>();
      o.AddComponent<game::PlayerMapModule>();
    };
    AddTemplate(viewer);
    engine::Engine::Scope scope(server.engine);
    Layers(server.engine);
    auto& root = server.engine.CreateObject("World").AddComponent<game::WorldModule>();
    root.worldScenes = {"content/maps/sample.tmj"};
    root.worldObjects = {std::string(game::kWorldClockTemplate)};
    world = &root;
    Listen();
  }

  // Day all day long, so that only the map and the rain change the light.
  static game::WorldClockSettings Steady() {
    game::WorldClockSettings s;
    // Both keys hold the same white, so blending between them gives white at every time of day.
    s.dayNightColors.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}}};
    s.rainLightColor = {0.4f, 0.4f, 0.6f, 1};
    s.humidityVariationRate = 0;
    return s;
  }

  static void Layers(engine::Engine& engine) {
    engine::physics::PhysicsWorld::Of(engine).SetLayers(
        engine::physics::LayerSettings::Load("content/settings/layers.json"));
  }

  // A client showing the sample map, with a character there, and the clock received.
  Client& Join(const std::function<void(engine::Engine&)>& setUp = {}) {
    Client& c = AddClient();
    {
      engine::Engine::Scope scope(c.engine());
      Layers(c.engine());
      // Creates the client's audio before the map is loaded and before the caller's own set-up
      // runs.
      engine::audio::Audio::Of(c.engine());
      if (setUp) setUp(c.engine());
      game::LoadWorldMap(c.engine(), "content/maps/sample.tmj", {.content = "content"});
    }
    // Clients have to join one at a time: Unjoined returns the first connection without an
    // identity, so with two waiting the character could go to the wrong one.
    EXPECT_TRUE(RunUntil([&] { return c.net.isConnected() && Unjoined(); }));
    engine::Engine::Scope scope(server.engine);
    engine::GameObject* player = server.engine.templates().Instantiate(kViewer);
    player->transform().SetPosition({5, 7.5f, 0});
    player->SetScene("sample");
    // The map is set before the character is handed to its connection, so it is already in place
    // when the character becomes the client's player.
    player->GetComponent<game::PlayerMapModule>()->SetCurrentScene("sample");
    net.AddPlayerForConnection(*Unjoined(), *player);
    c.net.Ready();
    // Both conditions matter, since the clock and the character are separate networked objects and
    // tests use both straight after Join.
    EXPECT_TRUE(RunUntil([&] { return Rain(c) != nullptr && c.net.localPlayer() != nullptr; }));
    return c;
  }

  engine::net::NetworkConnection* Unjoined() {
    for (auto& [id, connection] : net.connections())
      if (!connection->identity()) return connection.get();
    return nullptr;
  }

  static RainModule* Rain(Client& c) { return c.engine().FindObjectOfType<RainModule>(true); }
  static DayNightCycleModule* Clock(Client& c) {
    return c.engine().FindObjectOfType<DayNightCycleModule>(true);
  }
  // Needs the clock to be spawned already, since the result is dereferenced directly. That holds
  // after Join, which waits for the client's copy.
  RainModule& ServerRain() { return *server.engine.FindObjectOfType<RainModule>(true); }
  DayNightCycleModule& ServerClock() {
    return *server.engine.FindObjectOfType<DayNightCycleModule>(true);
  }
  void SetHumidity(float humidity) {
    engine::Engine::Scope scope(server.engine);
    ServerRain().globalHumidity = humidity;
  }
  // A frame is 0.02 seconds, so one second is 50 frames. Rounding keeps a quotient that falls just
  // below a whole number from losing a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.02))); }

  // Points to the component on the server's root object, which the server's engine owns.
  game::WorldModule* world = nullptr;
};

}  // namespace clock_test
