// Another player's client draws a character with its layers and its overhead display.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerInputModule.h"
#include "game/presentation/PlayerOutfitModule.h"
#include "game/presentation/PlayerPresentationModule.h"
#include "game/presentation/PlayerSkinModule.h"
#include "game/presentation/PlayerTargetIndicatorModule.h"
#include "game/presentation/StatsFeedbackPresenter.h"
#include "game/world/PlayerLightModule.h"
#include "tests/engine/font/TestFonts.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GameServerWorld.h"

namespace {

using Player = testing_support::GameServerWorld::Player;

// Made before the engines and gone after them: their textures live in its renderer.
struct OffscreenWindow {
  OffscreenWindow()
      : window((render_test::UseDummyVideo(),
                engine::render::WindowOptions{.width = 192, .height = 192, .offscreen = true})) {}
  engine::render::Window window;
};

struct Observed : OffscreenWindow, ::testing::Test, testing_support::GameServerWorld {
  // The watcher's client draws what its camera, centred on the walker, sees.
  engine::render::RenderWorld& Draw() {
    auto& engine = watcher.engine();
    engine::Engine::Scope scope(engine);
    auto& world = engine.AddSubsystem<engine::render::RenderWorld>(window, "content");
    auto& ui = engine::ui::UiSystem::Of(engine);
    ui.SetFonts(&engine::font::testing::Fonts());
    ui.SetScreenSize({192, 192});
    auto& copy = walker.SeenBy<game::PlayerStatsModule>(watcher).gameObject();
    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(std::string(engine::render::kMainCameraTag));
    cameraObject.transform().SetPosition(copy.transform().position() +
                                         engine::Vector3{0, 0.75f, 0});
    camera = &cameraObject.AddComponent<engine::render::Camera>();
    camera->OrthographicSize = 1.5f;

    // Grass under the character, for the light to fall on.
    auto& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition(copy.transform().position());
    auto& grass = ground.AddComponent<engine::render::SpriteRenderer>();
    grass.Sprite = {engine::render::Texture::FromImage(window.renderer(),
                                                       render_test::Solid(16, 16, 0xff3f7f3f)),
                    {0, 0, 16, 16},
                    {0.5f, 0.5f},
                    1.6f};  // ten units square
    grass.SortingOrder = -10;

    // The night, off by day.
    night = &engine.CreateObject("Global Light");
    auto& dark = night->AddComponent<engine::render::Light2D>();
    dark.Type = engine::render::LightType::Global;
    dark.Color = {0.15f, 0.15f, 0.3f, 1};
    night->SetActive(false);

    // The client's own assembly of the character, as soon as it draws; the outfit a fighter's.
    auto* presentation = copy.GetComponent<game::PlayerPresentationModule>();
    if (!presentation || !presentation->Build())
      throw std::runtime_error("the watcher's client builds no drawing of the walker");
    body = presentation->body();
    outfit = presentation->outfit();
    outfit->mainSpritesheet = "sprites/characters/outfits/fighter_female.png";
    // The watcher's own character, drawn as well, stands on the same spot: out of the picture.
    auto* own = watcher.net.localPlayer();
    auto* ownPresentation =
        own ? own->gameObject().GetComponent<game::PlayerPresentationModule>() : nullptr;
    if (!ownPresentation || !ownPresentation->Build())
      throw std::runtime_error("the watcher's client builds no drawing of its own character");
    for (const char* part :
         {game::PlayerPresentationModule::kBody, game::PlayerPresentationModule::kOutfit,
          game::PlayerPresentationModule::kOverhead})
      own->gameObject().FindChild(part)->SetActive(false);
    return world;
  }

  // A client with the content definitions, as the program's client has them: the maxima of a
  // character it sees follow its class.
  Client& Watch(const Player& player) {
    Client& c = Connect(NewCharacter("watcher"));
    {
      engine::Engine::Scope scope(c.engine());
      c.engine().CreateObject("Database").AddComponent<game::DatabaseModule>();
    }
    if (!WaitFor([&] { return Sees(c, player.object); }))
      throw std::runtime_error("the watcher does not see the walker");
    return c;
  }

  game::PlayerSkinModule* body = nullptr;
  game::PlayerOutfitModule* outfit = nullptr;
  engine::GameObject* night = nullptr;
  engine::render::Camera* camera = nullptr;
  Player& walker = LogIn("walker");
  Client& watcher = Watch(walker);
};

TEST_F(Observed, AnotherClientShowsTheCharacterItsDisplayItsLightAndItsWalk) {
  {
    engine::Engine::Scope scope(server.engine);
    auto& stats = walker.OnServer<game::PlayerStatsModule>();
    stats.Level = 12;
    stats.UpdateHealth(nullptr, stats.MaxHealth() / 4);
    walker.OnServer<game::PlayerLightModule>().ResetTimer(2);  // four units of light
  }
  auto& world = Draw();
  Frames(30);
  auto& client = watcher.engine();
  engine::Engine::Scope scope(client);
  render_test::TempFolder folder;
  const auto frame = [&] {
    client.Step();
    world.Render();
    return window.ReadPixels();
  };
  render_test::ExpectMatchesGoldenIn("tests/game/presentation/goldens", frame(), "observed_player",
                                     folder.path());
  // At night the light the character carries shows it: two units a minute granted.
  EXPECT_NEAR(walker.SeenBy<game::PlayerLightModule>(watcher).currentRadius, 4, 0.05f);
  night->SetActive(true);
  walker.SeenBy<game::PlayerMapModule>(watcher).SetPlayerSpotLight(true);
  camera->OrthographicSize = 5;  // the whole circle in view
  render_test::ExpectMatchesGoldenIn("tests/game/presentation/goldens", frame(),
                                     "observed_player_night", folder.path());

  // Its player walks it by the keys: the watcher sees it walk to the right, clothes in step.
  {
    engine::Engine::Scope own(walker.client.engine());
    walker.SeenBy<game::PlayerMovementModule>(walker.client)
        .gameObject()
        .AddComponent<game::PlayerInputModule>();
  }
  engine::input::Input::Of(walker.client.engine()).KeyDown(engine::input::KeyCode::D);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    EXPECT_EQ(outfit->shownFrame(), body->shownFrame()) << i;
  }
  EXPECT_GE(body->shownFrame(), 144);  // the walk of the Right row
  EXPECT_LE(body->shownFrame(), 151);
}

TEST_F(Observed, ADeadCharacterLiesWithoutItsDisplayAndStandsUpWhenRevived) {
  game::StatsFeedbackPresenter::Of(watcher.engine());
  auto& world = Draw();
  Frames(30);
  auto& client = watcher.engine();
  render_test::TempFolder folder;
  const auto frame = [&] {
    engine::Engine::Scope scope(client);
    client.Step();
    world.Render();
    return window.ReadPixels();
  };
  const auto onServer = [&](auto change) {
    {
      engine::Engine::Scope scope(server.engine);
      change(walker.OnServer<game::PlayerStatsModule>());
    }
    Frames(60);  // past the death's one-shot
  };
  onServer([](game::PlayerStatsModule& s) { s.UpdateHealth(nullptr, 0); });
  render_test::ExpectMatchesGoldenIn("tests/game/presentation/goldens", frame(),
                                     "observed_player_dead", folder.path());
  onServer([](game::PlayerStatsModule& s) { s.RevivePlayer(nullptr); });
  render_test::ExpectMatchesGoldenIn("tests/game/presentation/goldens", frame(),
                                     "observed_player_revived", folder.path());
}

// The drawing is a client's: a dedicated server keeps none of it, a client without a window
// builds none, and a drawing client gives the input to its own character only.
TEST_F(Observed, OnlyADrawingClientBuildsTheCharactersDrawing) {
  Draw();
  Frames(5);
  const auto drawing = [](const engine::GameObject& object) {
    return object.GetComponent<game::PlayerPresentationModule>() ||
           object.GetComponent<game::PlayerAnimationModule>() ||
           object.FindChild(game::PlayerPresentationModule::kBody) ||
           object.FindChild(game::PlayerPresentationModule::kOverhead);
  };
  EXPECT_FALSE(drawing(walker.object));
  auto& headless = walker.SeenBy<game::PlayerStatsModule>(walker.client).gameObject();
  EXPECT_FALSE(headless.GetComponent<game::PlayerPresentationModule>()->built());
  EXPECT_FALSE(headless.FindChild(game::PlayerPresentationModule::kBody));
  EXPECT_EQ(headless.GetComponent<game::PlayerInputModule>(), nullptr);
  auto& seen = walker.SeenBy<game::PlayerStatsModule>(watcher).gameObject();
  EXPECT_NE(seen.FindChild(game::PlayerTargetIndicatorModule::kMainIndicator), nullptr);
  EXPECT_EQ(seen.GetComponent<game::PlayerInputModule>(), nullptr);
  EXPECT_NE(watcher.net.localPlayer()->GetComponent<game::PlayerInputModule>(), nullptr);
}

}  // namespace
