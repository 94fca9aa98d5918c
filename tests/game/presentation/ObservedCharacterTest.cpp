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
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerInputModule.h"
#include "game/presentation/PlayerLocalHudModule.h"
#include "game/presentation/PlayerOutfitModule.h"
#include "game/presentation/PlayerSkinModule.h"
#include "game/world/PlayerLightModule.h"
#include "tests/engine/font/TestFonts.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GameServerWorld.h"

namespace {

namespace controls = engine::ui::controls;
using engine::ui::RectTransform;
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

    // The light the character carries, and the night it is for (both off by day).
    night = &engine.CreateObject("Global Light");
    auto& dark = night->AddComponent<engine::render::Light2D>();
    dark.Type = engine::render::LightType::Global;
    dark.Color = {0.15f, 0.15f, 0.3f, 1};
    auto& carried = engine.CreateObject("Carried Light");
    carried.SetParent(night, false);
    carried.transform().SetPosition(copy.transform().position());
    auto& light = carried.AddComponent<engine::render::Light2D>();
    light.Color = {1, 0.85f, 0.6f, 1};
    light.InnerRadius = 0.4f;
    copy.GetComponent<game::PlayerLightModule>()->light = &light;
    night->SetActive(false);

    copy.AddComponent<game::PlayerAnimationModule>();
    auto layer = [&](const char* name, int order) -> engine::GameObject& {
      auto& object = engine.CreateObject(name);
      object.SetParent(&copy, false);
      object.AddComponent<engine::render::SpriteRenderer>().SortingOrder = order;
      return object;
    };
    body = &layer("Body", 0).AddComponent<game::PlayerSkinModule>();
    body->maleSpritesheet = "sprites/characters/body_male.png";
    body->femaleSpritesheet = "sprites/characters/body_female.png";
    outfit = &layer("Outfit", 1).AddComponent<game::PlayerOutfitModule>();
    outfit->mainSpritesheet = "sprites/characters/outfits/fighter_female.png";

    // 1.6 x 0.5 units over the head.
    auto& overhead = engine.CreateObject("Overhead");
    overhead.SetParent(&copy, false);
    overhead.transform().SetLocalPosition({0, 1.7f, 0});
    auto& root = overhead.AddComponent<RectTransform>();
    root.SetSizeDelta({160, 50});
    auto& canvas = overhead.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
    canvas.SetWorldUnitsPerUnit(0.01f);
    auto& group = controls::Node(root, "Group");
    group.Stretch();
    auto& hud = overhead.AddComponent<game::PlayerLocalHudModule>();
    hud.group = &group.gameObject();
    auto place = [](RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
      rect.SetAnchors(min, max);
      rect.SetSizeDelta({0, 0});
      rect.SetAnchoredPosition({0, 0});
    };
    auto& name = controls::CreateText(group, "Name", "", 24, {1, 1, 1, 1});
    place(name.rectTransform(), {0, 0.5f}, {0.7f, 1});
    auto& level = controls::CreateText(group, "Level", "", 24, {1, 0.9f, 0.3f, 1});
    place(level.rectTransform(), {0.7f, 0.5f}, {1, 1});
    // A bar without a handle: a track and the fill the display tints.
    auto& barRect = controls::Node(group, "Health");
    place(barRect, {0, 0.05f}, {1, 0.35f});
    controls::CreateImage(barRect, "Track", {0.2f, 0.2f, 0.2f, 1}).rectTransform().Stretch();
    auto& fill = controls::CreateImage(barRect, "Fill");
    place(fill.rectTransform(), {0, 0}, {1, 1});
    auto& bar = barRect.gameObject().AddComponent<engine::ui::Slider>();
    bar.SetFillRect(&fill.rectTransform());
    hud.nameText = &name;
    hud.levelText = &level;
    hud.healthBar = &bar;
    hud.healthFill = &fill;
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
  render_test::ExpectMatchesGoldenIn("tests/game/presentation/goldens", frame(),
                                     "observed_player", folder.path());
  // At night the light the character carries shows it: two units a minute granted.
  EXPECT_NEAR(walker.SeenBy<game::PlayerLightModule>(watcher).currentRadius, 4, 0.05f);
  night->SetActive(true);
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

}  // namespace
