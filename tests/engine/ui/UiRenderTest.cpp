/*
 * Draws small UI trees into an offscreen 320 x 180 window and checks the pixels read back, and
 * also checks layout counts, text measures and scroll positions. A test builds its nodes through
 * RenderedUi, which places them by their lower-left corner, then calls Frame to clear, render and
 * read the result. Node positions count up from the bottom while image rows count down from the
 * top, so the checks convert between the two. The last test compares a whole tree with a stored
 * picture instead of single pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/font/FontSet.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PixelTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/font/TestFonts.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// An offscreen output of 320 x 180 with one canvas of that reference size over it.
struct RenderedUi {
  // The comma expression runs UseDummyVideo before the window options are built, so the dummy
  // video driver is chosen before the window exists. The scene is made in the body, once the
  // window is complete.
  RenderedUi()
      : window((render_test::UseDummyVideo(),
                engine::render::WindowOptions{.width = 320, .height = 180, .offscreen = true})) {
    scene = std::make_unique<ui_test::UiScene>(Vector2{320, 180});
    scene->scaler->SetReferenceResolution({320, 180});
    scene->ui.SetFonts(&engine::font::testing::Fonts());
  }

  // Anchors and pivot all sit at the lower-left corner, so `at` is the offset between the
  // lower-left corners of parent and node, and the size delta is the plain size. Tests that need
  // another arrangement change these fields afterwards.
  RectTransform& Node(const char* name, Vector2 at, Vector2 size, RectTransform* parent = nullptr) {
    auto& node = scene->Node(name, parent);
    node.SetAnchors({0, 0}, {0, 0});
    node.SetPivot({0, 0});
    node.SetAnchoredPosition(at);
    node.SetSizeDelta(size);
    return node;
  }
  Image& Box(const char* name, Vector2 at, Vector2 size, Color color,
             RectTransform* parent = nullptr) {
    auto& image = Node(name, at, size, parent).gameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
  }

  // Clears to opaque black first, so a pixel that no widget covers reads as zero and nothing
  // remains from an earlier frame. Each call renders again, which lets a test change a node and
  // compare before and after.
  engine::render::Image Frame() {
    SDL_Renderer* r = window.renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    scene->ui.Render(r);
    return window.ReadPixels();
  }

  engine::render::Window window;  // outlives the engine and its textures
  std::unique_ptr<ui_test::UiScene> scene;
};

// Drops the top byte, the alpha, so that checks compare only 0xRRGGBB.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xffffff; }

TEST(UiRender, DrawsInHierarchyOrderAndSetAsLastSiblingBringsToFront) {
  RenderedUi ui;
  auto& red = ui.Box("Red", {10, 10}, {60, 60}, {1, 0, 0, 1});
  // Red covers 10 to 70 and blue 40 to 100 on both axes, so (50, 50) lies in the overlap and shows
  // whichever is drawn last.
  ui.Box("Blue", {40, 40}, {60, 60}, {0, 0, 1, 1});
  // (50, 50) from the bottom is row 129 from the top.
  EXPECT_EQ(Rgb(ui.Frame().At(50, 129)), 0x0000ffu) << "the later sibling is on top";
  red.gameObject().SetAsLastSibling();
  EXPECT_EQ(Rgb(ui.Frame().At(50, 129)), 0xff0000u);
  // Red is now in front at half alpha: about 0.5 * 255 = 128 of red, with the remaining half of
  // the blue below, about 127. The tolerance of 2 allows for rounding in the blend.
  red.SetColor({1, 0, 0, 0.5f});
  const uint32_t blended = Rgb(ui.Frame().At(50, 129));
  EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 2) << "half the red";
  EXPECT_NEAR(static_cast<int>(blended & 0xff), 127, 2) << "half the blue below";
  red.gameObject().SetActive(false);
  EXPECT_EQ(Rgb(ui.Frame().At(50, 129)), 0x0000ffu) << "an inactive node draws nothing";
}

TEST(UiRender, CanvasesDrawBySortingOrderThenAge) {
  RenderedUi ui;
  ui.Box("Desktop", {0, 0}, {100, 100}, {1, 0, 0, 1});
  // The second canvas is built by hand because the scene's Node parents everything under the first
  // canvas. It gets the same reference size, and its box is stretched over all of it, so it covers
  // the tested pixel.
  auto& second = ui.scene->test.engine.CreateObject("Popups");
  second.AddComponent<RectTransform>();
  auto& popups = second.AddComponent<engine::ui::Canvas>();
  auto& scaler = second.AddComponent<engine::ui::CanvasScaler>();
  scaler.SetReferenceResolution({320, 180});
  auto& box = ui.scene->test.engine.CreateObject("Popup");
  box.SetParent(&second, false);
  auto& image = box.AddComponent<Image>();
  image.SetColor({0, 1, 0, 1});
  image.rectTransform().Stretch();
  EXPECT_EQ(Rgb(ui.Frame().At(50, 129)), 0x00ff00u) << "the newer canvas on top";
  popups.SetSortingOrder(-1);
  EXPECT_EQ(Rgb(ui.Frame().At(50, 129)), 0xff0000u) << "a lower sorting order goes below";
  // The list of canvases is in drawing order: the one with the lowest sorting order comes first
  // and ends up underneath.
  EXPECT_EQ(ui.scene->ui.canvases().front(), &popups);
}

TEST(UiRender, AFrameThatChangesNothingLaysOutNothing) {
  RenderedUi ui;
  auto& label = ui.Node("Label", {10, 10}, {200, 40}).gameObject().AddComponent<Text>();
  label.SetText("Level <color=yellow>12</color>");
  label.SetFontSize(20);
  // The first frame does the pending layout and builds the mesh. The counts and the vertex address
  // are taken after it, so that later frames are measured against a settled state.
  ui.Frame();
  const auto layouts = ui.scene->canvas->layoutCount();
  const auto textLayouts = label.layoutCount();
  const auto* vertices = label.mesh().vertices.data();
  ui.Frame();
  ui.Frame();
  EXPECT_EQ(ui.scene->canvas->layoutCount(), layouts);
  EXPECT_EQ(label.layoutCount(), textLayouts);
  EXPECT_EQ(label.mesh().vertices.data(), vertices) << "the mesh was kept";
  // Colour does not affect where glyphs go, so the text layout count must stay the same. New text
  // does affect it, and must cost exactly one more layout.
  label.SetColor({1, 1, 1, 0.5f});
  ui.Frame();
  EXPECT_EQ(label.layoutCount(), textLayouts) << "a fade keeps the layout";
  label.SetText("Level 13");
  ui.Frame();
  EXPECT_EQ(label.layoutCount(), textLayouts + 1);
}

TEST(UiRender, TextMeasuresWrapsAndShowsUpperCase) {
  RenderedUi ui;
  auto& node = ui.Node("Label", {0, 0}, {60, 10});
  auto& label = node.gameObject().AddComponent<Text>();
  label.SetFontSize(16);
  label.SetText("one two three four");
  // The preferred width is that of the text on a single line, so it may exceed the node's width of
  // 60.
  const float wide = label.preferredWidth();
  EXPECT_GT(wide, 60);
  // The preferred height depends on the width the text is wrapped to, so the canvas is laid out
  // before it is read. More than 32 units at font size 16 means that the text takes more than one
  // line.
  ui.scene->Layout();
  EXPECT_GT(label.preferredHeight(), 16 * 2) << "wrapped to the 60 units of its width";
  // Upper case changes what is measured and shown, while text() still returns the string as it was
  // set.
  label.SetUpperCase(true);
  EXPECT_GT(label.preferredWidth(), wide) << "capitals are wider";
  EXPECT_EQ(label.text(), "one two three four");
}

TEST(UiRender, ScrollsToTheBottomAfterAForcedRebuildAndClipsToTheViewport) {
  RenderedUi ui;
  auto& viewport = ui.Node("Viewport", {20, 20}, {100, 50});
  auto& content = ui.scene->Node("Content", &viewport);
  // The content spans the viewport's top edge and hangs from its top-left corner: its width
  // follows the viewport, and added height grows downwards.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0, 1});
  content.SetSizeDelta({0, 0});
  auto& group = content.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  // Without forced expansion the rows keep their preferred height of 20, and the fitter makes the
  // content 10 * 20 = 200 high.
  group.SetChildForceExpandHeight(false);
  content.gameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
      engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = viewport.gameObject().AddComponent<engine::ui::ScrollRect>();
  scroll.SetContent(&content);
  for (int i = 0; i < 10; ++i) {
    auto& row =
        ui.Box("Row", {0, 0}, {100, 20}, i == 9 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1}, &content);
    row.gameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredSize(-1, 20);
  }
  // Sizes are needed before any frame has run, so the layout is forced here. The scroll range
  // depends on it: 200 of content less 50 of viewport leaves 150, which is the offset expected at
  // position 0.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_NEAR(content.size().y, 200, 0.01f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f) << "starts at the top";
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_NEAR(content.anchoredPosition().y, 150, 0.01f);
  const auto frame = ui.Frame();
  // The viewport covers heights 20 to 70. Scrolled to the end, the green row fills 20 to 40, so
  // height 25 is green, while height 75 is outside and stays black.
  EXPECT_EQ(Rgb(frame.At(50, 180 - 25)), 0x00ff00u) << "the last row shows at the bottom";
  EXPECT_EQ(Rgb(frame.At(50, 180 - 75)), 0x000000u) << "rows above the viewport are clipped";
  scroll.ScrollBy({0, 1000});
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4f) << "kept within the content";
  scroll.ScrollBy({0, -1000});
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4f);
}

// A HUD-like tree of every visual widget, drawn offscreen and compared with its golden.
TEST(UiRender, MatchesTheGoldenOfAHudTree) {
  render_test::TempFolder folder;
  RenderedUi ui;
  auto& scene = *ui.scene;
  auto& background = scene.Node("Background").gameObject().AddComponent<Image>();
  background.rectTransform().Stretch();
  background.SetColor({0.1f, 0.12f, 0.2f, 1});

  // A 12 x 12 frame: a white border 4 pixels wide round a grey middle, nine-sliced.
  engine::render::Image frameImage{12, 12, std::vector<uint32_t>(144, 0xff606060)};
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || y < 4 || x >= 8 || y >= 8) frameImage.pixels[y * 12 + x] = 0xffe0e0e0;
  auto frameTexture = engine::render::Texture::FromImage(ui.window.renderer(), frameImage);
  auto& panel = ui.Box("Panel", {10, 10}, {150, 90}, {1, 1, 1, 1});
  panel.SetSprite(engine::render::Sprite{frameTexture, {0, 0, 12, 12}, {0.5f, 0.5f}, 100});
  // The border matches the 4 pixel frame of the texture, so the corners keep their shape while the
  // edges and the grey middle stretch to the panel's 150 x 90.
  panel.SetBorder({4, 4, 4, 4});
  panel.SetType(Image::Type::Sliced);

  auto& title = ui.Node("Title", {16, 70}, {140, 24}, &panel.rectTransform())
                    .gameObject()
                    .AddComponent<Text>();
  // Replaces the position given to Node, which was in canvas units. Relative to the panel at (10,
  // 10), the point (16, 70) becomes (6, 60).
  title.rectTransform().SetAnchoredPosition({6, 60});
  title.SetFontSize(16);
  title.SetUpperCase(true);
  title.SetText("<b>Hud</b> <color=yellow>gold</color> 120");

  auto& cooldown = ui.Box("Cooldown", {270, 130}, {40, 40}, {1, 0.3f, 0.2f, 1});
  cooldown.SetType(Image::Type::Filled);
  cooldown.SetFillAmount(0.6f);
  auto& bar = ui.Box("Bar", {10, 110}, {150, 10}, {0.2f, 0.9f, 0.3f, 1});
  bar.SetType(Image::Type::Filled);
  // Sets the fill direction explicitly, unlike the cooldown, which keeps the default method. At
  // 0.7 the bar shows 105 of its 150 units.
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.7f);

  auto& column = ui.Node("Column", {180, 10}, {60, 100});
  auto& group = column.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
  group.SetSpacing(4);
  group.SetPadding({2, 2, 2, 2});
  // The rows' own position is irrelevant, since the layout group places them. The middle one is
  // half transparent, so blending is part of the picture too.
  for (Color c : {Color{1, 0, 0, 1}, Color{0, 1, 0, 0.5f}, Color{0, 0.5f, 1, 1}})
    ui.Box("Row", {0, 0}, {10, 10}, c, &column);

  auto gradient = std::make_shared<engine::ui::PixelTexture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) gradient->SetPixel(x, y, {x / 3.0f, y / 3.0f, 1, 1});
  gradient->Apply();
  auto& raw =
      ui.Node("Picker", {260, 20}, {48, 48}).gameObject().AddComponent<engine::ui::RawImage>();
  raw.SetPixelTexture(gradient);

  auto& turned = ui.Box("Turned", {230, 120}, {20, 20}, {1, 1, 0, 1});
  // The pivot moves to the middle so that the square turns about its centre and not its corner.
  turned.rectTransform().SetPivot({0.5f, 0.5f});
  turned.rectTransform().SetLocalRotation(30);

  render_test::ExpectMatchesGoldenIn("tests/engine/ui/goldens", ui.Frame(), "hud_tree",
                                     folder.path(), 40, 0.01);
}

}  // namespace
