/*
 * Renders a world and its UI together into a 64 x 48 offscreen window and checks single pixels
 * where the two meet: a canvas that lives in the world and moves with its parent, and a screen
 * image showing what another camera drew. WorldScene ties window, engine, render world and UI
 * together, and its Frame steps the engine, draws the world, then draws the UI over it before
 * reading back.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::RectTransform;

uint32_t Rgb(uint32_t pixel) { return pixel & 0xffffff; }

// 64 x 48 pixels over 4 x 3 world units: 16 pixels per unit, the view's centre at (0, 0).
struct WorldScene {
  // The world needs both the window and the engine, so the order of the members matters here. An
  // orthographic size of 1.5 is half the view's height: 3 units over 48 rows.
  WorldScene()
      : window((render_test::UseDummyVideo(),
                engine::render::WindowOptions{.width = 64, .height = 48, .offscreen = true})),
        world(test.engine.AddSubsystem<engine::render::RenderWorld>(window)),
        ui(engine::ui::UiSystem::Of(test.engine)) {
    ui.SetScreenSize({64, 48});
    auto& cameraObject = test.engine.CreateObject("Main Camera");
    cameraObject.SetTag(std::string(engine::render::kMainCameraTag));
    camera = &cameraObject.AddComponent<engine::render::Camera>();
    camera->OrthographicSize = 1.5f;
  }
  // The step comes first so that changes to objects take effect before drawing. The UI is drawn
  // last, over the finished world picture.
  engine::render::Image Frame() {
    test.engine.Step();
    world.Render();
    ui.Render(window.renderer());
    return window.ReadPixels();
  }

  // Declared first and so destroyed last, after the engine and the textures made with its
  // renderer.
  engine::render::Window window;
  testing_support::TestEngine test;
  engine::render::RenderWorld& world;
  engine::ui::UiSystem& ui;
  engine::render::Camera* camera = nullptr;
};

TEST(WorldCanvas, AnOverheadBarFollowsItsObject) {
  WorldScene scene;
  auto& hero = scene.test.engine.CreateObject("Hero");
  auto& overhead = scene.test.engine.CreateObject("Overhead");
  overhead.SetParent(&hero, false);
  overhead.transform().SetLocalPosition({0, 0.5f, 0});
  auto& rect = overhead.AddComponent<RectTransform>();
  rect.SetSizeDelta({100, 25});  // 1 x 0.25 world units
  auto& canvas = overhead.AddComponent<Canvas>();
  canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
  canvas.SetWorldUnitsPerUnit(0.01f);
  auto& bar = scene.test.engine.CreateObject("Bar");
  bar.SetParent(&overhead, false);
  auto& image = bar.AddComponent<engine::ui::Image>();
  image.rectTransform().Stretch();
  image.SetColor({1, 0, 0, 1});

  // Half a unit above the hero: 8 pixels above the middle row.
  auto frame = scene.Frame();
  // The bar is 16 x 4 pixels centred on (32, 16), covering rows 14 to 18, so the hero's own row 24
  // stays black.
  EXPECT_EQ(Rgb(frame.At(32, 16)), 0xff0000u);
  EXPECT_EQ(Rgb(frame.At(32, 24)), 0u) << "not on the hero itself";
  hero.transform().SetPosition({1, 0, 0});
  frame = scene.Frame();
  // One world unit is 16 pixels, so the bar's centre moves from x 32 to 48. It now starts at x 40,
  // which leaves x 36 empty.
  EXPECT_EQ(Rgb(frame.At(48, 16)), 0xff0000u) << "moved with the hero";
  EXPECT_EQ(Rgb(frame.At(36, 16)), 0u);
}

TEST(WorldCanvas, ARawImageShowsACamerasRenderTexture) {
  WorldScene scene;
  auto& mapCamera = scene.test.engine.CreateObject("Map Camera");
  auto& camera = mapCamera.AddComponent<engine::render::Camera>();
  camera.TargetTexture = engine::render::Texture::CreateTarget(scene.window.renderer(), 16, 16);
  ASSERT_TRUE(camera.TargetTexture);
  camera.BackgroundColor = {0, 1, 0, 1};
  camera.Depth = -1;

  auto& canvasObject = scene.test.engine.CreateObject("Canvas");
  canvasObject.AddComponent<RectTransform>();
  canvasObject.AddComponent<Canvas>();
  auto& minimapObject = scene.test.engine.CreateObject("Minimap");
  minimapObject.SetParent(&canvasObject, false);
  auto& minimap = minimapObject.AddComponent<engine::ui::RawImage>();
  auto& rect = minimap.rectTransform();
  // Anchors and pivot at the top-right corner pin the 16 x 16 image there: columns 48 to 64, rows
  // 0 to 16. Pixel (56, 8) is its middle and (40, 8) lies outside.
  rect.SetAnchors({1, 1}, {1, 1});
  rect.SetPivot({1, 1});
  rect.SetSizeDelta({16, 16});
  minimap.SetTexture(camera.TargetTexture);

  const auto frame = scene.Frame();
  EXPECT_EQ(Rgb(frame.At(56, 8)), 0x00ff00u) << "the map camera's view in the top-right corner";
  EXPECT_EQ(Rgb(frame.At(40, 8)), 0u);
}

}  // namespace
