#include "engine/render/Light2D.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::render::Camera;
using engine::render::Image;
using engine::render::Light2D;
using engine::render::LightType;
using engine::render::SpriteRenderer;
using render_test::RenderScene;

int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xff); }
int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xff); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xff); }

// A white ground of 8 x 6 units seen at 8 pixels per unit, the view centred on (0, 0).
struct NightScene {
  NightScene() : scene(64, 48, 3) {
    auto& ground = scene.Object("ground", {0, 0});
    ground.transform().SetLocalScale({8, 6, 1});
    ground.AddComponent<SpriteRenderer>().Sprite = {
        scene.Texture(render_test::Solid(4, 4, 0xffffffff)), {0, 0, 4, 4}, {0.5f, 0.5f}, 4};
  }

  Light2D& Add(LightType type, engine::Vector2 at, engine::Color color) {
    auto& light = scene.Object("light", at).AddComponent<Light2D>();
    light.Type = type;
    light.Color = color;
    return light;
  }

  // Pixel of world point (x, y).
  static uint32_t At(const Image& frame, float x, float y) {
    return frame.At(static_cast<int>((x + 4) * 8), static_cast<int>((3 - y) * 8));
  }

  RenderScene scene;
};

TEST(Light2D, ANightWithATorch) {
  render_test::TempFolder folder;
  NightScene night;
  night.Add(LightType::Global, {0, 0}, {0.2f, 0.2f, 0.5f, 1}).Intensity = 0.5f;
  auto& torch = night.Add(LightType::Point, {-1, 0}, {1, 0.6f, 0.2f, 1});
  torch.InnerRadius = 0.5f;
  torch.OuterRadius = 2;
  Image frame = night.scene.Frame();

  const uint32_t dark = NightScene::At(frame, 3.5f, 2.5f);  // far from the torch: ambient only
  EXPECT_NEAR(Red(dark), 26, 3);
  EXPECT_NEAR(Green(dark), 26, 3);
  EXPECT_NEAR(Blue(dark), 64, 3);
  const uint32_t lit = NightScene::At(frame, -1.1f, 0.1f);  // inside the inner radius
  EXPECT_GE(Red(lit), 250);
  EXPECT_NEAR(Green(lit), 26 + 153, 4);
  EXPECT_NEAR(Blue(lit), 64 + 51, 4);
  const uint32_t edge = NightScene::At(frame, -1 + 1.5f, 0);  // fading
  EXPECT_GT(Red(edge), Red(dark) + 10);
  EXPECT_LT(Red(edge), Red(lit) - 10);
  render_test::ExpectMatchesGolden(frame, "night-torch", folder.path());

  // A torch put out leaves the night; a camera's own ambient replaces the global light.
  torch.SetEnabled(false);
  EXPECT_NEAR(Red(NightScene::At(night.scene.Frame(), -1.1f, 0.1f)), 26, 3);
  night.scene.camera->AmbientOverride = engine::Color{1, 1, 1, 1};
  EXPECT_EQ(NightScene::At(night.scene.Frame(), 0, 0), 0xffffffffu);
}

TEST(Light2D, NoLightsDrawUnlitAndAHookMaySwapTheAmbientPerCamera) {
  NightScene night;
  EXPECT_EQ(NightScene::At(night.scene.Frame(), 0, 0), 0xffffffffu);

  auto& global = night.Add(LightType::Global, {0, 0}, {0.5f, 0.5f, 0.5f, 1});
  // Brighter only while the main camera renders, as the minimap does with its own.
  night.scene.world.AddBeginCameraRendering([&](Camera& camera) {
    global.Color = camera.gameObject().CompareTag("MainCamera")
                       ? engine::Color{1, 0, 0, 1}
                       : engine::Color{0.5f, 0.5f, 0.5f, 1};
  });
  EXPECT_EQ(NightScene::At(night.scene.Frame(), 0, 0), 0xffff0000u);
}

}  // namespace
