#include "engine/render/Camera.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TileLayer.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/TileLayerRenderer.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::render::Camera;
using engine::render::CameraConfiner;
using engine::render::FollowCamera;
using engine::render::Image;
using render_test::RenderScene;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kYellow = 0xffffff00;
constexpr uint32_t kGrey = 0xff404040;

// A 12 x 8 map of 8-pixel tiles: a checker of yellow and grey with the quadrant tile in each
// corner, so that a frame shows where it is.
void AddMap(RenderScene& scene) {
  Image sheet = render_test::Solid(24, 8, kYellow);
  Image quadrants = render_test::Quadrants(8, kRed, kGreen, kBlue, kWhite);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      sheet.pixels[y * 24 + x] = quadrants.pixels[y * 8 + x];
      sheet.pixels[y * 24 + 16 + x] = kGrey;
    }
  auto& object = scene.Object("Ground", {0, 0});
  auto& layer = object.AddComponent<engine::assets::TileLayer>();
  layer.Width = 12;
  layer.Height = 8;
  layer.TileWidth = 8;
  layer.TileHeight = 8;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 12; ++column) {
      const bool corner = (row == 0 || row == 7) && (column == 0 || column == 11);
      layer.Gids.push_back(corner ? 1 : ((row + column) % 2 ? 2 : 3));
    }
  auto& renderer = object.AddComponent<engine::render::TileLayerRenderer>();
  renderer.Sheets.push_back({.firstGid = 1,
                             .texture = scene.Texture(sheet),
                             .tileWidth = 8,
                             .tileHeight = 8,
                             .columns = 3,
                             .tileCount = 3});
}

void Paste(Image& into, const Image& from, int left, int top) {
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < from.width; ++x)
      into.pixels[static_cast<size_t>(top + y) * into.width + left + x] = from.At(x, y);
}

TEST(Camera, ConvertsBetweenScreenWorldAndViewport) {
  RenderScene scene(100, 50, 5);
  Camera& camera = *scene.camera;
  camera.Viewport = {0.5f, 0, 0.5f, 1};  // the right half: 50 x 50 pixels, 5 per unit
  camera.transform().SetPosition({10, 20, -10});
  EXPECT_EQ(camera.pixelRect(), (Rect{50, 0, 50, 50}));
  EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 5);

  struct Case {
    Vector2 screen;
    Vector2 world;
    Vector2 viewport;
  };
  const Case cases[] = {
      {{75, 25}, {10, 20}, {0.5f, 0.5f}},
      {{50, 0}, {5, 15}, {0, 0}},
      {{100, 50}, {15, 25}, {1, 1}},
      {{0, 50}, {-5, 25}, {-1, 1}},  // left of the viewport
  };
  for (const Case& c : cases) {
    const Vector3 world = camera.ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.screen.x;
    EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.screen.y;
    const Vector3 screen = camera.WorldToScreenPoint({c.world.x, c.world.y, 0});
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
    const Vector3 viewport = camera.WorldToViewportPoint({c.world.x, c.world.y, 0});
    EXPECT_NEAR(viewport.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(viewport.y, c.viewport.y, 1e-5f);
    const Vector3 fromScreen = camera.ScreenToViewportPoint({c.screen.x, c.screen.y, 0});
    EXPECT_NEAR(fromScreen.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(fromScreen.y, c.viewport.y, 1e-5f);
    const Vector3 toScreen = camera.ViewportToScreenPoint({c.viewport.x, c.viewport.y, 0});
    EXPECT_NEAR(toScreen.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(toScreen.y, c.screen.y, 1e-3f);
    const Vector3 back = camera.ViewportToWorldPoint({c.viewport.x, c.viewport.y, 0});
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
  }
  EXPECT_EQ(Camera::Main(scene.test.engine), &camera);
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene.test.engine), nullptr);
}

TEST(FollowCamera, StaysInsideTheMapAtItsCorners) {
  render_test::TempFolder folder;
  RenderScene scene(32, 24, 1.5f);  // a view of 4 x 3 units at 8 pixels per unit
  AddMap(scene);
  auto& target = scene.Object("player", {0, 0});
  auto& follow = scene.camera->gameObject().AddComponent<FollowCamera>();
  follow.Target = &target;
  follow.Confiner = CameraConfiner::Box({0, 0, 12, 8});

  struct Case {
    Vector2 target;
    Vector2 camera;
  };
  const Case corners[] = {{{-5, 9}, {2, 6.5f}},
                          {{20, 20}, {10, 6.5f}},
                          {{-1, -3}, {2, 1.5f}},
                          {{11.5f, 0}, {10, 1.5f}}};
  Image composite = render_test::Solid(64, 48, 0);
  for (int i = 0; i < 4; ++i) {
    target.transform().SetPosition(corners[i].target);
    Image frame = scene.Frame();
    const Vector2 at = scene.camera->transform().position();
    EXPECT_NEAR(at.x, corners[i].camera.x, 1e-4f) << i;
    EXPECT_NEAR(at.y, corners[i].camera.y, 1e-4f) << i;
    Paste(composite, frame, (i % 2) * 32, (i / 2) * 24);
  }
  // Each corner tile shows in its corner of the frame.
  EXPECT_EQ(composite.At(1, 1), kRed);
  EXPECT_EQ(composite.At(62, 1), kGreen);
  EXPECT_EQ(composite.At(1, 46), kBlue);
  EXPECT_EQ(composite.At(62, 46), kWhite);
  render_test::ExpectMatchesGolden(composite, "confiner-corners", folder.path());

  // Inside the map the camera is on the target.
  target.transform().SetPosition({6, 4});
  scene.Frame();
  EXPECT_EQ(Vector2(scene.camera->transform().position()), (Vector2{6, 4}));
}

TEST(CameraConfiner, KeepsTheViewInsideAPolygon) {
  // An L: a low arm 12 x 4 and a tall arm 4 x 8 on its left.
  CameraConfiner confiner =
      CameraConfiner::Polygon({{0, 0}, {12, 0}, {12, 4}, {4, 4}, {4, 8}, {0, 8}});
  const Vector2 half{2, 1.5f};
  struct Case {
    Vector2 desired;
    Vector2 confined;
  };
  const Case cases[] = {
      {{6, 2}, {6, 2}},       // fits
      {{10, 7}, {10, 2.5f}},  // over the notch: down into the low arm
      {{3, 7}, {2, 6.5f}},    // top of the tall arm
      {{-4, -4}, {2, 1.5f}},  // the outside corner
      {{14, 1}, {10, 1.5f}},
  };
  for (const Case& c : cases) {
    const Vector2 got = confiner.Confine(c.desired, half);
    EXPECT_NEAR(got.x, c.confined.x, 0.01f) << c.desired.x << "," << c.desired.y;
    EXPECT_NEAR(got.y, c.confined.y, 0.01f) << c.desired.x << "," << c.desired.y;
    EXPECT_TRUE(confiner.Fits(got, {half.x - 0.01f, half.y - 0.01f}));
  }
  // A smaller view reaches further; a view larger than the shape sits at its centre.
  EXPECT_NEAR(confiner.Confine({10, 7}, {1, 1}).y, 3, 0.01f);
  const Vector2 large = confiner.Confine({0, 0}, {20, 20});
  EXPECT_EQ(large, (Vector2{6, 4}));
  // New points take effect at once.
  confiner.SetPoints({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  EXPECT_EQ(confiner.Confine({10, 7}, half), (Vector2{10, 7}));
}

TEST(Camera, RendersCamerasByDepthIntoViewportsAndTextures) {
  render_test::TempFolder folder;
  RenderScene scene(48, 32, 1.5f);
  AddMap(scene);
  Camera& main = *scene.camera;
  main.transform().SetPosition({3, 1.5f});
  main.Viewport = {0, 0, 1, 0.75f};  // 48 x 24 pixels at the bottom
  main.BackgroundColor = {0, 0, 0.5f, 1};

  auto& mapObject = scene.Object("Map Camera", {6, 4});
  mapObject.SetTag(std::string(engine::render::kMapCameraTag));
  auto& map = mapObject.AddComponent<Camera>();
  map.OrthographicSize = 4;  // the whole map
  map.Depth = -1;
  map.TargetTexture = engine::render::Texture::CreateTarget(scene.window.renderer(), 24, 16);

  std::vector<std::string> order;
  scene.world.AddBeginCameraRendering(
      [&](Camera& camera) { order.push_back(camera.gameObject().tag()); });
  // After the main camera, the minimap goes into the top-right corner of the window.
  const uint64_t hook = scene.world.AddEndCameraRendering([&](Camera& camera) {
    if (&camera != &main) return;
    SDL_RenderSetViewport(scene.window.renderer(), nullptr);
    const SDL_Rect corner{24, 0, 24, 16};
    SDL_RenderCopy(scene.window.renderer(), map.TargetTexture->sdl(), nullptr, &corner);
  });

  Image frame = scene.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"MapCamera", "MainCamera"}));
  EXPECT_EQ(frame.At(1, 4), 0xff000000u);  // above the main viewport, beside the minimap
  EXPECT_EQ(frame.At(1, 31), kBlue);       // the map's lower-left tile, bottom-left
  EXPECT_EQ(frame.At(47, 0), kGreen);      // the map's upper-right tile, in the minimap
  render_test::ExpectMatchesGolden(frame, "render-to-texture", folder.path());

  // Without the hook the texture is still drawn, but nowhere in the window.
  scene.world.RemoveHook(hook);
  order.clear();
  frame = scene.Frame();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(frame.At(47, 0), 0xff000000u);
}

}  // namespace
