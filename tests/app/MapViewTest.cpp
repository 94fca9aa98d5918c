// The client's map changes as the client wires them: real map files of the world, the HUD's
// pictures and the follow camera on an offscreen output.
#include "app/MapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/assets/MapLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/hud/HudReferencesModule.h"
#include "game/hud/HudScreens.h"
#include "game/player/GameComponents.h"
#include "game/world/WorldModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/NetTestWorld.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::assets::IsMapLoaded;
using game::WorldModule;

constexpr const char* kPlayer = "Traveller";

// A map of `width` x `height` tiles whose "MapConfiner" layer holds the given areas (tiles, from
// the map's top-left corner, as the editor counts them).
std::string MapFile(int width, int height, std::initializer_list<Rect> areas) {
  std::string objects;
  int id = 1;
  for (const Rect& a : areas) {
    if (!objects.empty()) objects += ",";
    objects += "{\"id\": " + std::to_string(id++) + ", \"name\": \"area\", \"type\": \"MapModule\"" +
               ", \"x\": " + std::to_string(a.x * 32) + ", \"y\": " + std::to_string(a.y * 32) +
               ", \"width\": " + std::to_string(a.width * 32) +
               ", \"height\": " + std::to_string(a.height * 32) + "}";
  }
  return R"({"orientation": "orthogonal", "width": )" + std::to_string(width) +
         R"(, "height": )" + std::to_string(height) +
         R"(, "tilewidth": 32, "tileheight": 32, "layers": [{"type": "objectgroup",
             "name": "MapConfiner", "properties": [{"name": "isTrigger", "type": "bool",
             "value": true}], "objects": [)" +
         objects + "]}]}";
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 1e-3f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// A server moving one character between two maps of the world and its client, which draws on a
// 320x180 output through the client's own map view: a wide meadow (one area) and, a map's
// spacing to the right, a cellar split into a hall and a vault smaller than the view.
struct MapView : ::testing::Test {
  render_test::TempFolder folder;
  engine::render::Window window{
      engine::render::WindowOptions{.width = 320, .height = 180, .offscreen = true}};
  testing_support::NetTestWorld world;  // after the window: its engines go first
  testing_support::NetTestWorld::Client& client = world.AddClient(false);
  engine::render::RenderWorld* render = nullptr;
  engine::render::FollowCamera* follow = nullptr;
  engine::render::Camera* camera = nullptr;
  game::HudReferencesModule* hud = nullptr;
  engine::GameObject* traveller = nullptr;  // the server's
  engine::ScopedLogCapture log;

  const float cellarX = WorldModule::kMapSpacing;
  // World rectangles (y up from the map's lower-left corner) of the areas below.
  const Rect meadow{0, 0, 60, 30};
  const Rect hall{cellarX, 0, 8, 6};
  const Rect vault{cellarX + 8, 0, 6, 4};

  MapView() {
    game::RegisterGameComponents();
    std::ofstream(folder.path() / "meadow.tmj") << MapFile(60, 30, {{0, 0, 60, 30}});
    std::ofstream(folder.path() / "cellar.tmj") << MapFile(14, 6, {{0, 0, 8, 6}, {8, 2, 6, 4}});

    engine::ObjectTemplate player;
    player.name = kPlayer;
    player.build = [](engine::GameObject& o) {
      o.AddComponent<engine::net::NetworkIdentity>();
      o.AddComponent<engine::net::NetworkTransform>();
      o.AddComponent<game::PlayerMapModule>();
      o.AddComponent<game::PlayerMovementModule>();
    };
    world.AddTemplate(player);
    Layers(world.server.engine);
    world.Listen();
    client.net.Connect(client.transport, "memory");

    engine::Engine& c = client.engine();
    {
      engine::Engine::Scope scope(c);
      Layers(c);
      render = &c.AddSubsystem<engine::render::RenderWorld>(window, folder.path());
      c.CreateObject("World").AddComponent<WorldModule>().worldScenes = {
          (folder.path() / "meadow.tmj").string(), (folder.path() / "cellar.tmj").string()};
      auto& cameraObject = c.CreateObject("Main Camera");
      cameraObject.SetTag(std::string(engine::render::kMainCameraTag));
      camera = &cameraObject.AddComponent<engine::render::Camera>();
      follow = &cameraObject.AddComponent<engine::render::FollowCamera>();
      follow->SetEnabled(false);
      app::ShowMapChanges(c, render->textures(), folder.path());
      game::hud_screens::BuildHud(game::hud_screens::CreateHudCanvas(c));
      app::CoverMapChangesWithHud(c);
      hud = c.FindSingleton<game::HudReferencesModule>();
    }

    EXPECT_TRUE(world.RunUntil([&] { return client.net.isConnected() && Unjoined(); }));
    engine::Engine::Scope onServer(world.server.engine);
    traveller = world.server.engine.templates().Instantiate(kPlayer);
    traveller->transform().SetPosition({30, 15, 0});
    world.net.AddPlayerForConnection(*Unjoined(), *traveller);
    client.net.Ready();
    EXPECT_TRUE(world.RunUntil([&] { return client.net.localPlayer() != nullptr; }));
  }

  static void Layers(engine::Engine& engine) {
    engine::physics::PhysicsWorld::Of(engine).SetLayers(
        engine::physics::LayerSettings::Load("content/settings/layers.json"));
  }
  engine::net::NetworkConnection* Unjoined() {
    for (auto& [id, connection] : world.net.connections())
      if (!connection->identity()) return connection.get();
    return nullptr;
  }
  // The server's teleport onto another map: the place first, then the map's name.
  void Teleport(Vector2 to, const std::string& scene) {
    engine::Engine::Scope scope(world.server.engine);
    traveller->GetComponent<game::PlayerMovementModule>()->ChangePosition(to);
    traveller->GetComponent<game::PlayerMapModule>()->SetCurrentScene(scene);
  }
  void Seconds(double seconds) { world.Frames(static_cast<int>(std::lround(seconds / 0.02))); }
  engine::GameObject& Character() { return client.net.localPlayer()->gameObject(); }
  bool Shown(const engine::Ref<engine::GameObject>& picture) {
    return picture && picture->activeInHierarchy();
  }
  float Opacity(const engine::Ref<engine::GameObject>& picture) {
    return picture->GetComponent<engine::ui::Graphic>()->color().a;
  }
  // Walks the client's character (the owner moves it) and lets the camera follow.
  void Walk(Vector2 to) {
    Character().transform().SetPosition({to.x, to.y, 0});
    world.Frame();
  }
};

TEST_F(MapView, EveryChangeFadesOutLoadsFadesInAndBoundsTheCameraByTheNewMap) {
  Teleport({30, 15}, "meadow");
  Seconds(2);
  ASSERT_TRUE(IsMapLoaded(client.engine(), "meadow"));
  EXPECT_TRUE(follow->enabled());
  EXPECT_TRUE(Inside(camera->WorldBounds(), meadow));
  EXPECT_FALSE(Shown(hud->Background));
  EXPECT_FALSE(Shown(hud->FadeInEffect)) << "the fade in lifts and goes";

  // Into the vault, the cellar's part that is smaller than the view.
  Teleport({cellarX + 11, 2}, "cellar");
  Seconds(0.5);
  ASSERT_TRUE(Shown(hud->FadeOutEffect));
  EXPECT_FALSE(Shown(hud->Background));
  EXPECT_GT(Opacity(hud->FadeOutEffect), 0.3f);
  EXPECT_LT(Opacity(hud->FadeOutEffect), 0.7f) << "the screen darkens over the wait";
  Seconds(0.7);
  EXPECT_TRUE(IsMapLoaded(client.engine(), "cellar"));
  EXPECT_FALSE(IsMapLoaded(client.engine(), "meadow"));
  EXPECT_FALSE(Shown(hud->FadeOutEffect));
  ASSERT_TRUE(Shown(hud->FadeInEffect));
  EXPECT_LT(Opacity(hud->FadeInEffect), 1.0f);
  Seconds(0.5);
  EXPECT_FALSE(Shown(hud->FadeInEffect));
  EXPECT_FALSE(client.net.localPlayer()->GetComponent<game::PlayerMovementModule>()
                   ->WaitingSceneChange);

  EXPECT_TRUE(Inside(camera->WorldBounds(), vault)) << "not the meadow's, nor the hall's";
  for (Vector2 corner : {Vector2{vault.x, vault.y}, Vector2{vault.x + vault.width, vault.y},
                         Vector2{vault.x + vault.width, vault.y + vault.height}}) {
    Walk(corner);
    EXPECT_TRUE(Inside(camera->WorldBounds(), vault)) << corner.x << ", " << corner.y;
  }

  // Back to the meadow: its bounds again, and the camera back at its own size.
  const float vaultSize = camera->OrthographicSize;
  Teleport({2, 2}, "meadow");
  Seconds(2);
  EXPECT_GT(camera->OrthographicSize, vaultSize);
  Walk({0, 0});
  EXPECT_TRUE(Inside(camera->WorldBounds(), meadow));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Map:"));
}

}  // namespace
