#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Vector2;
using engine::render::Image;
using engine::render::Sprite;
using engine::render::SpriteRenderer;
using render_test::RenderScene;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kGrey = 0xff808080;

SpriteRenderer& Put(RenderScene& scene, const char* name, Vector2 at, const Sprite& sprite) {
  auto& r = scene.Object(name, at).AddComponent<SpriteRenderer>();
  r.Sprite = sprite;
  return r;
}

TEST(SliceGrid, CutsRowsFromTheTopAndLeavesPartialCellsOut) {
  RenderScene scene(4, 4, 1);
  auto sheet = scene.Texture(render_test::Solid(30, 20, kWhite));  // 3 x 2 cells of 10 x 8, rest
  auto cells = engine::render::SliceGrid(sheet, 10, 8, {0.5f, 0}, 16);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0].rect, (engine::render::PixelRect{0, 0, 10, 8}));
  EXPECT_EQ(cells[2].rect, (engine::render::PixelRect{20, 0, 10, 8}));
  EXPECT_EQ(cells[4].rect, (engine::render::PixelRect{10, 8, 10, 8}));
  EXPECT_EQ(cells[4].pivot, (Vector2{0.5f, 0}));
  EXPECT_FLOAT_EQ(cells[4].WorldSize().x, 10.0f / 16);
  EXPECT_TRUE(engine::render::SliceGrid(sheet, 0, 8).empty());
  EXPECT_TRUE(engine::render::SliceGrid(nullptr, 10, 8).empty());
}

TEST(TextureCache, LoadsEachFileOnceAndRemembersFailures) {
  render_test::TempFolder folder;
  RenderScene scene(4, 4, 1);
  ASSERT_TRUE(engine::render::SaveImage(render_test::Solid(3, 2, kRed), folder.path() / "a.png"));
  engine::render::TextureCache cache(scene.window.renderer(), folder.path());
  auto first = cache.Load("a.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 3);
  EXPECT_EQ(cache.Load("a.png"), first);
  engine::ScopedLogCapture log;
  EXPECT_FALSE(cache.Load("missing.png"));
  EXPECT_FALSE(cache.Load("missing.png"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

// 64 x 48 pixels over 4 x 3 units: 16 pixels per unit, the view's centre at (0, 0).
TEST(SpriteRenderer, SortsByLayerOrderAndHeightAndTints) {
  render_test::TempFolder folder;
  RenderScene scene(64, 48, 1.5f);
  scene.world.SetSortingLayers({"Ground", "Default", "Overhead"});
  const Sprite red{scene.Texture(render_test::Solid(16, 16, kRed)), {0, 0, 16, 16}, {0.5f, 0}, 16};
  const Sprite blue{
      scene.Texture(render_test::Solid(16, 16, kBlue)), {0, 0, 16, 16}, {0.5f, 0}, 16};
  const Sprite white{
      scene.Texture(render_test::Solid(16, 16, kWhite)), {0, 0, 16, 16}, {0.5f, 0.5f}, 16};
  const Sprite arrow{scene.Texture(render_test::Quadrants(16, kRed, kGreen, kBlue, kWhite)),
                     {0, 0, 16, 16},
                     {0.5f, 0.5f},
                     16};

  // A floor under everything, though it was added last.
  auto& floorObject = scene.Object("floor", {0, 0});
  floorObject.transform().SetLocalScale({4, 3, 1});
  auto& floor = floorObject.AddComponent<SpriteRenderer>();
  floor.Sprite = white;
  floor.Color = {0.5f, 0.5f, 0.5f, 1};
  floor.SortingLayer = "Ground";

  // Two characters on one layer and order: the lower one stands in front.
  Put(scene, "behind", {-1.25f, 0.25f}, red);
  Put(scene, "front", {-1.0f, -0.25f}, blue);
  // A higher order wins over height.
  Put(scene, "overOrder", {0.5f, -1.0f}, red).SortingOrder = 1;
  Put(scene, "underOrder", {0.75f, -1.25f}, blue);
  // Half-transparent green tint over the floor.
  auto& ghost = Put(scene, "ghost", {1.5f, 1.0f}, white);
  ghost.Color = {0, 1, 0, 0.5f};
  // Mirrored, turned and scaled quadrant pictures.
  Put(scene, "mirrored", {-1.5f, -1.0f}, arrow).FlipX = true;
  auto& turned = scene.Object("turned", {0.0f, 1.0f});
  turned.transform().SetRotation(90);  // anticlockwise
  turned.AddComponent<SpriteRenderer>().Sprite = arrow;
  // Off and gone.
  Put(scene, "disabled", {0, 0}, red).SetEnabled(false);
  Put(scene, "unknownLayer", {1.5f, -0.5f}, blue).SortingLayer = "Nowhere";
  Put(scene, "overhead", {1.6f, -0.6f}, red).SortingLayer = "Overhead";

  Image frame = scene.Frame();
  // Pixel (x, y) from the top-left: world (x / 16 - 2, 1.5 - y / 16).
  auto at = [&](float wx, float wy) {
    return frame.At(static_cast<int>((wx + 2) * 16), static_cast<int>((1.5f - wy) * 16));
  };
  EXPECT_EQ(at(-1.1f, 0.3f), kBlue);   // overlap of the two characters
  EXPECT_EQ(at(-1.7f, 0.5f), kRed);    // only the one behind
  EXPECT_EQ(at(0.6f, -0.8f), kRed);    // the higher order over the lower, though higher up
  EXPECT_EQ(at(0.05f, 0.05f), kGrey);  // the floor where nothing stands; the disabled one left out
  const uint32_t ghostPixel = at(1.6f, 1.1f);
  EXPECT_NEAR(static_cast<int>((ghostPixel >> 8) & 0xff), 0xc0, 2);  // half green over grey
  EXPECT_NEAR(static_cast<int>((ghostPixel >> 16) & 0xff), 0x40, 2);
  EXPECT_EQ(at(1.7f, -0.3f), kRed);  // "Overhead" over the unknown layer's "Default"
  // Mirrored: green now top-left. Turned anticlockwise a quarter: top-right green goes top-left.
  EXPECT_EQ(at(-1.75f, -0.75f), kGreen);
  EXPECT_EQ(at(-0.25f, 1.25f), kGreen);
  EXPECT_EQ(at(0.25f, 1.25f), kWhite);
  render_test::ExpectMatchesGolden(frame, "sprites-sorting-tint", folder.path());
}

TEST(SpriteRenderer, AnEngineWithoutARenderWorldDrawsNothingAndDoesNotFail) {
  testing_support::TestEngine test;
  auto& r = test.engine.CreateObject("s").AddComponent<SpriteRenderer>();
  r.SetEnabled(false);
  r.SetEnabled(true);
  test.Frame();
}

}  // namespace
