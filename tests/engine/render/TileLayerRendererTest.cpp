/*
 * Draws small tile layers into memory and checks single pixels, so that a wrong flip, row order or
 * clip shows as a wrong colour. Most cases go through a shared scene whose view just covers the
 * layer; they fill in its gids, take a frame and sample it. The flip cases compare the renderer
 * with a separate, simple model of the editor's rules. The last case builds its layers through the
 * map loader instead and takes the picture from a file.
 */
#include "engine/render/TileLayerRenderer.h"

#include <gtest/gtest.h>

#include "engine/assets/MapLoader.h"
#include "engine/assets/TileLayer.h"
#include "engine/assets/TiledMap.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TileFlip.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::assets::kTiledFlipDiagonal;
using engine::assets::kTiledFlipHorizontal;
using engine::assets::kTiledFlipVertical;
using engine::render::Image;
using engine::render::TileLayerRenderer;
using render_test::RenderScene;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kGreen = 0xff00ff00;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kYellow = 0xffffff00;
constexpr uint32_t kBlack = 0xff000000;

// The index works as three bits: 1 is horizontal, 2 vertical, 4 diagonal. A failure that reports
// flags 5 therefore means diagonal with horizontal.
constexpr uint32_t kFlagSets[8] = {
    0,
    kTiledFlipHorizontal,
    kTiledFlipVertical,
    kTiledFlipHorizontal | kTiledFlipVertical,
    kTiledFlipDiagonal,
    kTiledFlipDiagonal | kTiledFlipHorizontal,
    kTiledFlipDiagonal | kTiledFlipVertical,
    kTiledFlipDiagonal | kTiledFlipHorizontal | kTiledFlipVertical,
};

// The quadrant of the tile's picture that lands in quadrant (x, y) (0 left or top, 1 right or
// bottom) under the editor's flips: diagonal (swap x and y), then horizontal, then vertical.
std::pair<int, int> SourceQuadrant(uint32_t flags, int x, int y) {
  // This goes from the drawn quadrant back to the source, so the flips are undone in reverse
  // order. For diagonal with horizontal, the top right (1, 0) becomes (0, 0) and stays so after
  // the swap: the picture's top left lands top right, a clockwise quarter turn.
  if (flags & kTiledFlipVertical) y = 1 - y;
  if (flags & kTiledFlipHorizontal) x = 1 - x;
  if (flags & kTiledFlipDiagonal) std::swap(x, y);
  return {x, y};
}

// The pointers lead to components of an object in `scene`, so they are good only as long as it
// lives. A view of `rows` units centred on the layer puts its top-left cell at pixel (0, 0).
struct TileScene {
  // A sheet of two 8 x 8 tiles: quadrants (gid 1) and plain yellow (gid 2); cells of 8 pixels
  // seen at 8 pixels per unit.
  TileScene(int columns, int rows) : scene(columns * 8, rows * 8, rows * 0.5f) {
    Image sheet = render_test::Solid(16, 8, kYellow);
    Image quadrants = render_test::Quadrants(8, kRed, kGreen, kBlue, kWhite);
    // The rows are 16 pixels apart in the sheet but 8 in the picture. The sheet's right half stays
    // yellow and serves as gid 2.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) sheet.pixels[y * 16 + x] = quadrants.pixels[y * 8 + x];
    scene.camera->transform().SetPosition({columns * 0.5f, rows * 0.5f});
    auto& object = scene.Object("Ground", {0, 0});
    layer = &object.AddComponent<engine::assets::TileLayer>();
    layer->Width = columns;
    layer->Height = rows;
    layer->TileWidth = 8;
    layer->TileHeight = 8;
    // Gid 0 is an empty cell, so a test sets only the cells it wants drawn.
    layer->Gids.assign(static_cast<size_t>(columns) * rows, 0);
    renderer = &object.AddComponent<TileLayerRenderer>();
    renderer->Sheets.push_back({.firstGid = 1,
                                .texture = scene.Texture(sheet),
                                .tileWidth = 8,
                                .tileHeight = 8,
                                .columns = 2,
                                .tileCount = 2});
  }

  RenderScene scene;
  engine::assets::TileLayer* layer;
  TileLayerRenderer* renderer;
};

TEST(TileFlip, EveryFlagSetIsAMirrorAndATurn) {
  using engine::render::TileFlip;
  EXPECT_EQ(engine::render::TileFlipOf(1), (TileFlip{false, 0}));
  EXPECT_EQ(engine::render::TileFlipOf(1 | kTiledFlipHorizontal), (TileFlip{true, 0}));
  // Mirroring left to right sends (x, y) to (-x, y), and the half turn then gives (x, -y), which
  // is the vertical flip.
  EXPECT_EQ(engine::render::TileFlipOf(1 | kTiledFlipVertical), (TileFlip{true, 180}));
  EXPECT_EQ(engine::render::TileFlipOf(1 | kTiledFlipDiagonal | kTiledFlipHorizontal),
            (TileFlip{false, 90}));  // the editor's clockwise turn
  EXPECT_EQ(engine::render::TileFlipOf(1 | kTiledFlipDiagonal | kTiledFlipVertical),
            (TileFlip{false, 270}));
}

// Row 0: the eight flag sets on gid 1; row 1: yellow, an empty cell, a gid of no sheet.
TEST(TileLayerRenderer, DrawsEachFlippedTileAsTheEditorShowsIt) {
  render_test::TempFolder folder;
  TileScene tiles(8, 2);
  // Gids run row by row from the top: with 8 columns, index 8 is the first cell of row 1 and index
  // 10 its third.
  for (int i = 0; i < 8; ++i) tiles.layer->Gids[i] = 1 | kFlagSets[i];
  tiles.layer->Gids[8] = 2;
  tiles.layer->Gids[10] = 7;
  Image frame = tiles.scene.Frame();

  const uint32_t quadrantColour[2][2] = {{kRed, kBlue}, {kGreen, kWhite}};  // [x][y]
  for (int i = 0; i < 8; ++i)
    for (int qy = 0; qy < 2; ++qy)
      for (int qx = 0; qx < 2; ++qx) {
        auto [sx, sy] = SourceQuadrant(kFlagSets[i], qx, qy);
        // Quadrants are 4 pixels wide, so adding 2 samples well inside one. Tile 1's right half is
        // read at x = 8 + 4 + 2 = 14.
        EXPECT_EQ(frame.At(i * 8 + qx * 4 + 2, qy * 4 + 2), quadrantColour[sx][sy])
            << "flags " << i << " quadrant " << qx << "," << qy;
      }
  EXPECT_EQ(frame.At(4, 12), kYellow);  // the bottom row is row 1
  EXPECT_EQ(frame.At(12, 12), kBlack);  // empty
  EXPECT_EQ(frame.At(20, 12), kBlack);  // no sheet has gid 7
  render_test::ExpectMatchesGolden(frame, "tiles-flipped", folder.path());

  // Switched off, the layer leaves the background; faded, it lets it through.
  tiles.renderer->SetEnabled(false);
  EXPECT_EQ(tiles.scene.Frame().At(4, 12), kBlack);
  tiles.renderer->SetEnabled(true);
  tiles.layer->Opacity = 0.5f;
  // Half of yellow's green, 0xff, over the black background is about 0x80; the 2 allows for
  // rounding.
  EXPECT_NEAR(static_cast<int>((tiles.scene.Frame().At(4, 12) >> 8) & 0xff), 0x80, 2);
}

TEST(TileLayerRenderer, DrawsOnlyWhatTheCameraSeesAtAnyOffset) {
  TileScene tiles(4, 4);
  tiles.layer->Gids.assign(16, 2);
  // The 32-pixel frame now shows 2 units, 16 pixels each, with x from 2.5 to 4.5 and y from -0.5
  // to 1.5. The layer ends at x = 4, which is pixel column 24, so column 2 is inside it and column
  // 30 is past it.
  tiles.scene.camera->OrthographicSize = 1;                   // 2 x 2 units of a 4 x 4 layer
  tiles.scene.camera->transform().SetPosition({3.5f, 0.5f});  // half past the right edge
  Image frame = tiles.scene.Frame();
  EXPECT_EQ(frame.At(2, 20), kYellow);
  EXPECT_EQ(frame.At(30, 20), kBlack);
  EXPECT_EQ(frame.At(2, 2), kYellow);
}

TEST(TileLayerRenderer, LoadedMapsDrawFromTheirTilesetsPictures) {
  render_test::TempFolder content;
  ASSERT_TRUE(engine::render::SaveImage(render_test::Quadrants(8, kRed, kGreen, kBlue, kWhite),
                                        content.path() / "tiles.png"));
  engine::assets::TiledMap map;
  map.name = "town";
  map.width = 2;
  map.height = 1;
  map.tileWidth = 8;
  map.tileHeight = 8;
  engine::assets::TiledLayer ground;
  ground.name = "Ground";
  ground.width = 2;
  ground.height = 1;
  ground.data = {1, 1 | kTiledFlipHorizontal};
  engine::assets::TiledLayer roofs = ground;
  roofs.name = "Roofs";
  roofs.data = {0, 0};
  map.layers = {ground, roofs};
  engine::assets::TiledTileset tileset;
  tileset.firstGid = 1;
  tileset.name = "tiles";
  tileset.image = "tiles.png";
  tileset.tileWidth = 8;
  tileset.tileHeight = 8;
  tileset.columns = 1;
  tileset.tileCount = 1;
  map.tilesets = {tileset};

  RenderScene scene(16, 8, 0.5f, content.path());
  scene.camera->transform().SetPosition({1, 0.5f});
  engine::GameObject& root = engine::assets::LoadMap(scene.test.engine, map);
  // The layer without tiles gets a renderer too, hence 2. The second call finds both layers served
  // and adds none, so repeating it does not draw them twice.
  EXPECT_EQ(engine::render::AddTileLayerRenderers(root, scene.world.textures(), "Ground"), 2);
  EXPECT_EQ(engine::render::AddTileLayerRenderers(root, scene.world.textures(), "Ground"), 0);
  Image frame = scene.Frame();
  EXPECT_EQ(frame.At(1, 1), kRed);
  // The second cell starts at pixel 8, and its mirror brings the green top-right quadrant to the
  // left.
  EXPECT_EQ(frame.At(9, 1), kGreen);  // mirrored
  // Both layers use the one tileset, and its picture is held once.
  EXPECT_EQ(scene.world.textures().size(), 1u);
}

}  // namespace
