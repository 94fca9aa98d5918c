#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/ScreenText.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextPainter.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Vector2;
using engine::render::Image;
using engine::render::ScreenText;
using engine::render::SpriteRenderer;
using engine::render::TextRenderer;
using render_test::RenderScene;

// Scenes are 160 x 96 pixels over 5 x 3 units: 32 pixels a unit, one text pixel a pixel.

// The leftmost column holding a pixel brighter than `level` in every channel; -1 for none.
int LeftmostBright(const Image& frame, int level) {
  for (int x = 0; x < frame.width; ++x)
    for (int y = 0; y < frame.height; ++y) {
      const uint32_t p = frame.At(x, y);
      if (int((p >> 16) & 0xff) > level && int((p >> 8) & 0xff) > level && int(p & 0xff) > level)
        return x;
    }
  return -1;
}

// Rich text in the world between sprites (a board behind, a post in front), a faded line, and
// interface text drawn in pixels after the camera.
TEST(TextRenderer, RichWorldTextSortsWithSpritesBesideInterfaceText) {
  render_test::TempFolder folder;
  RenderScene scene(160, 96, 1.5f);
  auto white = scene.Texture(render_test::Solid(4, 4, 0xffffffff));
  auto& board = scene.Object("board", {0, 0}).AddComponent<SpriteRenderer>();
  board.Sprite = {white, {0, 0, 4, 4}, {0.5f, 0.5f}, 4};
  board.transform().SetLocalScale({4, 2, 1});
  board.Color = {0.15f, 0.2f, 0.35f, 1};
  auto& post = scene.Object("post", {0.9f, 0}).AddComponent<SpriteRenderer>();
  post.Sprite = board.Sprite;
  post.transform().SetLocalScale({0.25f, 3, 1});
  post.Color = {0.45f, 0.3f, 0.2f, 1};
  post.SortingOrder = 2;

  auto& title = scene.Object("title", {0, 0.35f}).AddComponent<TextRenderer>();
  title.Text = "<color=yellow>Ember</color><b>veil</b>\r\n<size=10>12 <color=#ff4040>hp</color>";
  title.Settings.horizontal = engine::font::HorizontalAlign::Center;
  title.Settings.width = 120;
  title.SortingOrder = 1;
  auto& faded = scene.Object("faded", {0, -0.9f}).AddComponent<TextRenderer>();
  faded.Text = "fading";
  faded.Alpha = 0.4f;
  faded.SortingOrder = 1;

  ScreenText hud(scene.world.text());
  hud.Text = "<color=green>HUD</color> 100%";
  hud.Settings.fontSize = 11;
  scene.world.AddEndCameraRendering([&](engine::render::Camera&) { hud.Draw({3, 2}); });

  const Image frame = scene.Frame();
  render_test::ExpectMatchesGolden(frame, "text-world-and-interface", folder.path());

  // Drawing again, or moving the text, lays out nothing; new words or settings do.
  const size_t uploads = scene.world.text().uploadCount();
  title.transform().SetPosition({0.2f, 0.35f});
  scene.Frame();
  EXPECT_EQ(title.layoutCount(), 1);
  EXPECT_EQ(hud.layoutCount(), 1);
  EXPECT_EQ(scene.world.text().uploadCount(), uploads) << "no new glyphs, no new upload";
  title.Text = "Emberveil";
  scene.Frame();
  title.Settings.fontSize = 20;
  scene.Frame();
  EXPECT_EQ(title.layoutCount(), 3);
}

TEST(TextRenderer, FollowsItsObjectInWorldUnitsAndScales) {
  RenderScene scene(160, 96, 1.5f);
  auto& text = scene.Object("name", {-1, 0}).AddComponent<TextRenderer>();
  text.Text = "Ivo";
  text.Pivot = {0, 0.5f};
  const int at = LeftmostBright(scene.Frame(), 200);
  ASSERT_GE(at, 0);
  text.transform().SetPosition({0, 0});
  EXPECT_EQ(LeftmostBright(scene.Frame(), 200), at + 32) << "one unit is 32 pixels";

  // Twice the world units per text pixel: twice the box, from the same pivot.
  const engine::Rect box = text.WorldBox();
  text.Settings.scale *= 2;
  const engine::Rect twice = text.WorldBox();
  EXPECT_FLOAT_EQ(twice.width, 2 * box.width);
  EXPECT_FLOAT_EQ(twice.y + twice.height / 2, 0);

  // Off screen or fully faded draws nothing.
  text.transform().SetPosition({40, 0});
  EXPECT_EQ(LeftmostBright(scene.Frame(), 200), -1);
  text.transform().SetPosition({0, 0});
  text.Alpha = 0;
  EXPECT_EQ(LeftmostBright(scene.Frame(), 200), -1);
}

}  // namespace
