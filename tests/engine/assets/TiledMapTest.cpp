/*
 * Checks the model that the Tiled reader builds from a small town map: nested layers, tilesets,
 * objects with shapes and classes, and typed properties. Three tests each load the same fixture
 * afresh, so they share no state, and a fourth parses a map from text to cover the name fallback.
 * Layers and objects are mostly reached by index, which ties the expectations to their order in
 * the fixture.
 */
#include "engine/assets/TiledMap.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/assets/AssetsTestPaths.h"

namespace engine::assets {
namespace {

// Looks at the given list only, not into nested groups, and returns the first match as a reference
// into that list. A missing name throws and so fails the test.
const TiledLayer& LayerNamed(const std::vector<TiledLayer>& layers, std::string_view name) {
  for (const auto& l : layers)
    if (l.name == name) return l;
  throw std::runtime_error("no layer " + std::string(name));
}

TEST(TiledMap, ReadsTheMapLayersAndTilesets) {
  const TiledMap map = LoadTiledMap(testing::Fixture("town.tmj"));
  EXPECT_EQ(map.name, "Fixture Town");  // from the map's "name" property
  EXPECT_EQ(map.width, 6);
  EXPECT_EQ(map.height, 4);
  EXPECT_EQ(map.tileWidth, 16);
  EXPECT_EQ(map.tileHeight, 32);

  ASSERT_EQ(map.layers.size(), 4u);
  EXPECT_EQ(map.layers[0].kind, TiledLayerKind::Tiles);
  EXPECT_EQ(map.layers[1].kind, TiledLayerKind::Objects);
  EXPECT_EQ(map.layers[2].kind, TiledLayerKind::Group);
  EXPECT_EQ(map.layers[3].kind, TiledLayerKind::Image);

  const TiledLayer& ground = map.layers[0];
  EXPECT_EQ(ground.width, 6);
  EXPECT_EQ(ground.height, 4);
  EXPECT_FLOAT_EQ(ground.opacity, 0.5f);
  // 6 x 4 cells make 24 ids, stored row by row, so index 7 is column 1 of row 1 and index 17 is
  // column 5 of row 2.
  ASSERT_EQ(ground.data.size(), 24u);
  EXPECT_EQ(ground.data[7], kTiledFlipHorizontal | 1u);  // flip flags survive
  EXPECT_EQ(ground.data[9], kTiledFlipVertical | 2u);
  EXPECT_EQ(ground.data[17], 17u);

  const TiledLayer& upstairs = map.layers[2];
  EXPECT_FALSE(upstairs.visible);
  EXPECT_EQ(upstairs.offset, Vector2(16, 32));
  ASSERT_EQ(upstairs.layers.size(), 3u);
  EXPECT_EQ(upstairs.layers[0].name, "FullCollision");
  const TiledLayer& attic = LayerNamed(upstairs.layers, "Attic");
  ASSERT_EQ(attic.layers.size(), 1u);
  ASSERT_EQ(attic.layers[0].objects.size(), 1u);
  EXPECT_EQ(attic.layers[0].objects[0].name, "bat");

  ASSERT_EQ(map.tilesets.size(), 2u);
  EXPECT_EQ(map.tilesets[0].firstGid, 1u);
  EXPECT_EQ(map.tilesets[0].source, "tilesets/ground.tsj");
  EXPECT_EQ(map.tilesets[0].tileCount, 16);  // read from that file
  EXPECT_EQ(map.tilesets[0].image, "tilesets/ground.png");
  // The first tileset holds 16 tiles from gid 1, so the next free gid is 17.
  EXPECT_EQ(map.tilesets[1].firstGid, 17u);
  EXPECT_EQ(map.tilesets[1].name, "props");
}

TEST(TiledMap, ReadsObjectsWithTheirShapesAndClasses) {
  const TiledMap map = LoadTiledMap(testing::Fixture("town.tmj"));
  const auto& things = map.layers[1].objects;
  ASSERT_EQ(things.size(), 4u);
  EXPECT_EQ(things[0].id, 1);
  EXPECT_EQ(things[0].className, "TestChest");  // written as "type" (1.10)
  EXPECT_EQ(things[0].shape, TiledShape::Rectangle);
  EXPECT_EQ(things[0].x, 32);
  EXPECT_EQ(things[0].height, 32);
  EXPECT_EQ(things[1].className, "Marker");  // written as "class" (1.9)
  EXPECT_EQ(things[1].shape, TiledShape::Point);

  // The first layer inside the third, which the test above knows as FullCollision.
  const auto& collision = map.layers[2].layers[0].objects;
  ASSERT_EQ(collision.size(), 6u);
  EXPECT_EQ(collision[1].shape, TiledShape::Ellipse);
  EXPECT_EQ(collision[2].shape, TiledShape::Polygon);
  EXPECT_EQ(collision[2].points, (std::vector<Vector2>{{0, 0}, {32, 0}, {0, -32}}));
  EXPECT_EQ(collision[3].shape, TiledShape::Polyline);
  EXPECT_EQ(collision[3].points.size(), 3u);
}

TEST(TiledMap, ReadsTypedCustomProperties) {
  const TiledMap map = LoadTiledMap(testing::Fixture("town.tmj"));
  const auto& properties = map.layers[1].objects[0].properties;
  struct Case {
    const char* name;
    TiledPropertyType type;
    PropertyValue value;
  };
  // The type is checked beside the value because values alone do not tell the types apart: a
  // colour and a file hold a string just as a String does, and an object reference holds an
  // integer just as an Int does.
  const Case cases[] = {
      {"gold", TiledPropertyType::Int, int64_t{25}},
      {"label", TiledPropertyType::String, std::string("loot")},
      {"weight", TiledPropertyType::Float, 2.5},
      {"locked", TiledPropertyType::Bool, true},
      {"tint", TiledPropertyType::Color, std::string("#ff112233")},
      {"icon", TiledPropertyType::File, std::string("icons/chest.png")},
      {"target", TiledPropertyType::Object, int64_t{2}},
  };
  for (const auto& c : cases) {
    const TiledProperty* p = FindProperty(properties, c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->type, c.type) << c.name;
    EXPECT_EQ(p->value, c.value) << c.name;
  }
}

TEST(TiledMap, NameFallsBackToTheFileStem) {
  // The map has no "name" property, so the stem of the path passed in, cellar, becomes its name.
  // The content comes from the text in the first argument.
  const TiledMap map = ParseTiledMap(R"({"orientation": "orthogonal", "width": 1, "height": 1,
                                         "tilewidth": 8, "tileheight": 8, "layers": []})",
                                     "maps/cellar.tmj");
  EXPECT_EQ(map.name, "cellar");
}

}  // namespace
}  // namespace engine::assets
