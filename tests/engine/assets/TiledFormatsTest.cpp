// The same map saved by the editor in each of its tile layer formats, with external tilesets
// (.tsx and .tsj) and object templates (.tx and .tj), against the editor's own export of it with
// tilesets embedded and templates detached.
#include <gtest/gtest.h>

#include "engine/assets/ContentError.h"
#include "engine/assets/TiledMap.h"
#include "tests/engine/assets/AssetsTestPaths.h"

namespace engine::assets {
namespace {

std::filesystem::path Tiled(const char* name) { return testing::Fixture("tiled") / "maps" / name; }

// Passes the whole fixture folder as the content root rather than the map's own folder, so that a
// reference may lead out of maps/ and still stay inside it.
TiledMap LoadFixture(const char* name) {
  return LoadTiledMap(Tiled(name), testing::Fixture("tiled"));
}

// The result refers into the layer, so the map has to stay alive while it is used. A missing name
// throws, which ends the test as a failure; of several equal names the first wins.
const TiledObject& ObjectNamed(const TiledLayer& layer, std::string_view name) {
  for (const auto& o : layer.objects)
    if (o.name == name) return o;
  throw std::runtime_error("no object " + std::string(name));
}

TEST(TiledFormats, TheEditorsExportHasTheMapAsAuthored) {
  const TiledMap map = LoadFixture("town-editor.tmj");
  EXPECT_EQ(map.name, "Fixture Town");
  ASSERT_EQ(map.layers.size(), 2u);
  const TiledLayer& ground = map.layers[0];
  constexpr uint32_t H = kTiledFlipHorizontal, V = kTiledFlipVertical, D = kTiledFlipDiagonal;
  // The layer is 5 x 4 cells in row order: 0 is an empty cell, and the flip flags sit in high bits
  // above the gid, so they combine with | without changing it.
  const std::vector<uint32_t> expected = {1,     2,         3,  4,     5,      //
                                          6,     7,         8,  0,     1 | H,  //
                                          9,     10,        11, 12,    2 | V,  //
                                          3 | D, 4 | H | V, 0,  9 | H, 1};
  EXPECT_EQ(ground.data, expected);

  ASSERT_EQ(map.tilesets.size(), 2u);
  EXPECT_EQ(map.tilesets[1].firstGid, 9u);
  EXPECT_EQ(map.tilesets[1].tileCount, 4);
  EXPECT_EQ(map.tilesets[1].image, "tilesets/props.png");
  // Flags are ignored in the lookup: the second tileset starts at gid 9 and has 4 tiles, so it
  // covers 9 to 12 and owns 12 however it is flipped.
  EXPECT_EQ(map.TilesetOf(12 | kTiledFlipHorizontal), &map.tilesets[1]);
  ASSERT_EQ(map.tilesets[0].tiles.size(), 1u);
  EXPECT_EQ(map.tilesets[0].tiles[0].className, "Water");

  const TiledLayer& things = map.layers[1].layers[1];
  const TiledObject& chest = ObjectNamed(things, "big chest");
  EXPECT_EQ(chest.className, "TestChest");
  EXPECT_EQ(chest.width, 16);
  EXPECT_EQ(FindProperty(chest.properties, "gold")->value, PropertyValue(int64_t{40}));
  EXPECT_EQ(FindProperty(chest.properties, "label")->value, PropertyValue(std::string("loot")));
  const TiledObject& lamp = ObjectNamed(things, "lamp");
  EXPECT_EQ(lamp.shape, TiledShape::Tile);
  EXPECT_EQ(lamp.gid, 10u);  // the template's tile 1 of props, numbered as in this map
}

TEST(TiledFormats, EveryLayerFormatLoadsTileForTileAsTheEditorsExport) {
  const TiledMap reference = LoadFixture("town-editor.tmj");
  for (const char* name : {"town-csv.tmj", "town-base64.tmj", "town-zlib.tmj", "town-gzip.tmj",
                           "town-zstd.tmj", "town-csv.tmx", "town-base64.tmx", "town-zlib.tmx",
                           "town-gzip.tmx", "town-zstd.tmx", "town-xml.tmx"}) {
    SCOPED_TRACE(name);
    // Declared outside the try so that the comparisons below can use it. A format that fails to
    // load is reported and skipped, and the others still run.
    TiledMap map;
    try {
      map = LoadFixture(name);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    EXPECT_EQ(map.name, reference.name);
    EXPECT_EQ(map.properties, reference.properties);
    EXPECT_EQ(map.layers, reference.layers);  // tiles, flip flags, objects from templates
    ASSERT_EQ(map.tilesets.size(), reference.tilesets.size());
    for (size_t i = 0; i < map.tilesets.size(); ++i) {
      EXPECT_EQ(map.tilesets[i].firstGid, reference.tilesets[i].firstGid);
      // SameContent stands in for a full comparison because source differs: the reference has its
      // tilesets embedded, while these name a file.
      EXPECT_TRUE(map.tilesets[i].SameContent(reference.tilesets[i])) << i;
      EXPECT_FALSE(map.tilesets[i].source.empty()) << i;  // read from its own file
    }
  }
}

}  // namespace
}  // namespace engine::assets
