#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Texture.h"

#include "engine/ui/Mesh.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Vector2;
using engine::ui::Image;
using engine::ui::Mesh;
using ui_test::UiScene;

struct Shape {
  float area = 0;
  Vector2 centroid;  // of the area
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

Shape Measure(const Mesh& mesh) {
  Shape s;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector2 a = mesh.vertices[mesh.indices[i]].position;
    const Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
    const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    s.area += area;
    s.centroid += (a + b + c) * (area / 3);
    for (Vector2 p : {a, b, c}) {
      s.minX = std::min(s.minX, p.x), s.maxX = std::max(s.maxX, p.x);
      s.minY = std::min(s.minY, p.y), s.maxY = std::max(s.maxY, p.y);
    }
  }
  if (s.area > 0) s.centroid = s.centroid / s.area;
  return s;
}

// An image of 100 x 100 centred on its pivot: its rectangle runs from -50 to 50.
Image& Square(UiScene& scene) {
  auto& node = scene.Node("Icon");
  node.SetSizeDelta({100, 100});
  auto& image = node.gameObject().AddComponent<Image>();
  scene.Layout();
  return image;
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;        // share of the rectangle
  Vector2 centroid;  // where the filled part's middle is
};

const FillCase kFills[] = {
    {"bar from the left", Image::FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-37.5f, 0}},
    {"bar from the right", Image::FillMethod::Horizontal, 1, true, 0.5f, 0.5f, {25, 0}},
    {"pie, a quarter clockwise from the bottom",
     Image::FillMethod::Radial360,
     0,
     true,
     0.25f,
     0.25f,
     {-25, -25}},
    {"pie, a quarter anticlockwise from the bottom",
     Image::FillMethod::Radial360,
     0,
     false,
     0.25f,
     0.25f,
     {25, -25}},
    {"pie, half clockwise from the top",
     Image::FillMethod::Radial360,
     2,
     true,
     0.5f,
     0.5f,
     {25, 0}},
    {"pie, an eighth from the bottom",
     Image::FillMethod::Radial360,
     0,
     true,
     0.125f,
     0.125f,
     {-50.0f / 3, -100.0f / 3}},
    {"pie, three quarters",
     Image::FillMethod::Radial360,
     0,
     true,
     0.75f,
     0.75f,
     {-25.0f / 3, 25.0f / 3}},
    {"pie, full", Image::FillMethod::Radial360, 0, true, 1, 1, {0, 0}},
    {"pie, empty", Image::FillMethod::Radial360, 0, true, 0, 0, {0, 0}},
};

TEST(Image, FillsABarOrAPieByItsFillAmount) {
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    Image& image = Square(scene);
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    const Shape s = Measure(image.mesh());
    EXPECT_NEAR(s.area, c.area * 100 * 100, 0.5f);
    if (c.area > 0) {
      EXPECT_NEAR(s.centroid.x, c.centroid.x, 0.05f);
      EXPECT_NEAR(s.centroid.y, c.centroid.y, 0.05f);
    }
  }
}

// A texture object with no SDL texture behind it: enough for meshes, never drawn.
std::shared_ptr<engine::render::Texture> StandIn(int width, int height) {
  return std::make_shared<engine::render::Texture>(nullptr, width, height);
}

struct SliceCase {
  const char* name;
  Vector2 size;
  Vector2 lowerLeftCorner;  // size of the lower-left corner piece
  size_t quads;
};

// A 30 x 30 sprite with borders of 10 (left, right) and 6 (bottom, top).
const SliceCase kSlices[] = {
    {"wide", {200, 60}, {10, 6}, 9},
    {"narrower than its borders: they shrink together", {10, 60}, {5, 6}, 6},
};

TEST(Image, NineSlicingKeepsItsBordersAndTheirTextureCorners) {
  for (const SliceCase& c : kSlices) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    Image& image = Square(scene);
    image.rectTransform().SetSizeDelta(c.size);
    scene.Layout();
    image.SetSprite(engine::render::Sprite{StandIn(64, 64), {2, 4, 30, 30}, {0.5f, 0.5f}, 100});
    image.SetBorder({10, 6, 10, 6});
    image.SetType(Image::Type::Sliced);
    const Mesh& mesh = image.mesh();
    ASSERT_EQ(mesh.indices.size(), c.quads * 6);
    // The first quad is the lower-left corner: its place and the sprite's lower-left pixels.
    const auto& v = mesh.vertices;
    EXPECT_NEAR(v[0].position.x, -c.size.x / 2, 1e-3f);
    EXPECT_NEAR(v[0].position.y, -c.size.y / 2, 1e-3f);
    EXPECT_NEAR(v[2].position.x - v[0].position.x, c.lowerLeftCorner.x, 1e-3f);
    EXPECT_NEAR(v[2].position.y - v[0].position.y, c.lowerLeftCorner.y, 1e-3f);
    EXPECT_EQ(v[0].uv, (Vector2{2, 34}));   // texture rows count down: the bottom row is 34
    EXPECT_EQ(v[2].uv, (Vector2{12, 28}));  // 10 across, 6 up
    const Shape s = Measure(mesh);
    EXPECT_NEAR(s.area, c.size.x * c.size.y, 0.01f) << "the pieces cover the rectangle";
  }
}

TEST(Image, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  UiScene scene;
  Image& image = Square(scene);
  image.SetSprite(engine::render::Sprite{StandIn(20, 10), {0, 0, 20, 10}, {0.5f, 0.5f}, 100});
  image.SetPreserveAspect(true);
  Shape s = Measure(image.mesh());
  EXPECT_NEAR(s.minX, -50, 1e-3f);
  EXPECT_NEAR(s.maxX, 50, 1e-3f);
  EXPECT_NEAR(s.minY, -25, 1e-3f) << "centred on its pivot";
  EXPECT_NEAR(s.maxY, 25, 1e-3f);
  image.SetSprite(engine::render::Sprite{StandIn(10, 20), {0, 0, 10, 20}, {0.5f, 0.5f}, 100});
  s = Measure(image.mesh());
  EXPECT_NEAR(s.minX, -25, 1e-3f);
  EXPECT_NEAR(s.maxY, 50, 1e-3f);
  // The native size is the sprite's, and layout groups see it as the preferred size.
  image.SetNativeSize();
  scene.Layout();
  EXPECT_EQ(image.rectTransform().size(), (Vector2{10, 20}));
  float minimum = 0, preferred = 0;
  EXPECT_TRUE(image.LayoutSize(1, minimum, preferred));
  EXPECT_EQ(preferred, 20);
}

}  // namespace
