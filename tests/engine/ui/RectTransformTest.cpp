#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiScene.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace engine

namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;
using ui_test::ScreenRect;
using ui_test::UiScene;

void ExpectNear(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what << " " << actual;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what << " " << actual;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what << " " << actual;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what << " " << actual;
}

struct ScreenCase {
  Vector2 screen;
  Vector2 reference;
  float match;
  float scale;  // expected scale factor
  // Expected screen rectangles of the fixture's nodes.
  Rect topLeftPanel;  // anchored to the top-left, 200 x 100, 10 right and 20 down
  Rect corner;        // 50 x 50 in the panel's lower-right corner
  Rect stretched;     // fills the canvas inset by 10
  Rect centred;       // 100 x 50 in the middle, 30 up
};

const ScreenCase kScreens[] = {
    {{1920, 1080},
     {1920, 1080},
     0,
     1,
     {10, 960, 200, 100},
     {160, 960, 50, 50},
     {10, 10, 1900, 1060},
     {910, 545, 100, 50}},
    {{3840, 2160},
     {1920, 1080},
     0,
     2,
     {20, 1920, 400, 200},
     {320, 1920, 100, 100},
     {20, 20, 3800, 2120},
     {1820, 1090, 200, 100}},
    // The reference changed at run time to the large screen's: one canvas unit per pixel.
    {{3840, 2160},
     {3840, 2160},
     0,
     1,
     {10, 2040, 200, 100},
     {160, 2040, 50, 50},
     {10, 10, 3820, 2140},
     {1870, 1085, 100, 50}},
    // A taller screen matched on height: 1200 / 1080.
    {{1920, 1200},
     {1920, 1080},
     1,
     1200.0f / 1080,
     {11.111f, 1066.667f, 222.222f, 111.111f},
     {177.778f, 1066.667f, 55.556f, 55.556f},
     {11.111f, 11.111f, 1897.778f, 1177.778f},
     {904.444f, 605.556f, 111.111f, 55.556f}},
};

TEST(RectTransform, AnchorsAndTheScalerGiveTheExpectedScreenRects) {
  for (const ScreenCase& c : kScreens) {
    UiScene scene(c.screen);
    scene.scaler->SetReferenceResolution(c.reference);
    scene.scaler->SetMatchWidthOrHeight(c.match);
    auto& panel = scene.Node("Panel");
    panel.SetAnchors({0, 1}, {0, 1});
    panel.SetPivot({0, 1});
    panel.SetSizeDelta({200, 100});
    panel.SetAnchoredPosition({10, -20});
    auto& corner = scene.Node("Corner", &panel);
    corner.SetAnchors({1, 0}, {1, 0});
    corner.SetPivot({1, 0});
    corner.SetSizeDelta({50, 50});
    auto& stretched = scene.Node("Stretched");
    stretched.Stretch(10, 10, 10, 10);
    auto& centred = scene.Node("Centred");
    centred.SetSizeDelta({100, 50});
    centred.SetAnchoredPosition({0, 30});
    scene.Layout();

    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x);
    EXPECT_NEAR(scene.canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectNear(ScreenRect(panel), c.topLeftPanel, "panel");
    ExpectNear(ScreenRect(corner), c.corner, "corner");
    ExpectNear(ScreenRect(stretched), c.stretched, "stretched");
    ExpectNear(ScreenRect(centred), c.centred, "centred");
  }
}

TEST(RectTransform, FollowsScreenChangesPivotChangesAndRotation) {
  UiScene scene;
  auto& node = scene.Node("Tip");
  node.SetAnchors({0, 0}, {0, 0});
  node.SetSizeDelta({100, 40});
  node.SetAnchoredPosition({300, 200});
  scene.Layout();
  ExpectNear(ScreenRect(node), {250, 180, 100, 40}, "centred pivot");

  // A tooltip flips its pivot to stay on screen: the rectangle moves, the anchored point stays.
  node.SetPivot({1, 0});
  scene.Layout();
  ExpectNear(ScreenRect(node), {200, 200, 100, 40}, "pivot at the lower right");

  node.SetLocalRotation(90);
  scene.Layout();
  const auto corners = node.GetWorldCorners();
  // Turned a quarter anticlockwise about the pivot (300, 200): the lower-left corner goes right
  // of it and below.
  EXPECT_NEAR(corners[0].x, 300, 0.01f);
  EXPECT_NEAR(corners[0].y, 100, 0.01f);
  EXPECT_NEAR(corners[2].x, 260, 0.01f);
  EXPECT_NEAR(corners[2].y, 200, 0.01f);

  // A new screen size lays the canvas out again at the next refresh.
  node.SetLocalRotation(0);
  const auto before = scene.canvas->layoutCount();
  scene.Layout();
  EXPECT_EQ(scene.canvas->layoutCount(), before + 1);
  scene.Layout();
  EXPECT_EQ(scene.canvas->layoutCount(), before + 1) << "nothing changed: no layout";
  scene.ui.SetScreenSize({3840, 2160});
  scene.Layout();
  ExpectNear(ScreenRect(node), {400, 400, 200, 80}, "scaled");
}

TEST(RectTransform, ScreenPointsMapToLocalPointsAndHits) {
  UiScene scene({3840, 2160});
  auto& node = scene.Node("Picker");
  node.SetAnchors({0, 0}, {0, 0});
  node.SetPivot({0, 0});
  node.SetSizeDelta({16, 16});
  node.SetAnchoredPosition({100, 100});
  scene.Layout();
  Vector2 local;
  ASSERT_TRUE(node.ScreenPointToLocalPoint({216, 210}, local));
  EXPECT_NEAR(local.x, 8, 1e-3f);
  EXPECT_NEAR(local.y, 5, 1e-3f);
  EXPECT_TRUE(node.ContainsScreenPoint({201, 201}));
  EXPECT_FALSE(node.ContainsScreenPoint({199, 201}));
  node.SetLocalScale({0, 0});
  scene.Layout();
  EXPECT_FALSE(node.ScreenPointToLocalPoint({216, 210}, local)) << "flattened to nothing";
}

}  // namespace
