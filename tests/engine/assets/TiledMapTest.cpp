#include "engine/assets/TiledMap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/JsonReader.h"
#include "tests/engine/assets/AssetsTestPaths.h"

namespace engine::assets {
namespace {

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
  EXPECT_EQ(map.tilesets[0].source, "../tilesets/ground.tsj");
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
  const TiledMap map = ParseTiledMap(
      ParseJson(R"({"orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 8,
                    "tileheight": 8, "layers": []})",
                "maps/cellar.tmj"),
      "cellar");
  EXPECT_EQ(map.name, "cellar");
}

// A one-tile map around `layer`, with `extra` members at the map's level.
std::string MapWith(const std::string& layer, const std::string& extra = "") {
  return R"({"orientation": "orthogonal", "width": 2, "height": 1, "tilewidth": 8,
             "tileheight": 8, )" +
         extra + R"("layers": [)" + layer + "]}";
}

TEST(TiledMap, RefusesWhatItCannotLoadWithTheReason) {
  struct Case {
    std::string json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"orientation": "isometric", "width": 1, "height": 1, "tilewidth": 8, "tileheight": 8})",
       "bad.tmj: /orientation: orientation 'isometric' is not supported"},
      {MapWith("", R"("infinite": true, )"), "bad.tmj: /infinite: infinite maps are not supported"},
      {MapWith(R"({"type": "tilelayer", "name": "Floor", "width": 2, "height": 1,
                   "encoding": "base64", "compression": "zlib", "data": "eJxjYGAAAAAEAAE="})"),
       "bad.tmj: /layers/0/encoding: tile layer 'Floor' uses the 'base64' encoding"},
      {MapWith(R"({"type": "tilelayer", "name": "Floor", "width": 2, "height": 1, "data": [1]})"),
       "bad.tmj: /layers/0/data: expected 2x1 = 2 tile ids, got 1"},
      {MapWith(R"({"type": "tilelayer", "name": "Floor", "width": 2, "height": 1,
                   "data": [1, -3]})"),
       "bad.tmj: /layers/0/data/1: integer -3 is out of range"},
      {MapWith(R"({"type": "objectgroup", "objects": [{"id": 1, "x": "12", "y": 0}]})"),
       "bad.tmj: /layers/0/objects/0/x: expected a number, got a string \"12\""},
      {MapWith(R"({"type": "objectgroup", "objects": [{"id": 1, "x": 0, "y": 0,
                   "properties": [{"name": "hp", "type": "int", "value": "many"}]}]})"),
       "bad.tmj: /layers/0/objects/0/properties/0/value: expected an integer, got a string"},
      {MapWith(R"({"type": "objectgroup", "objects": [{"id": 1, "x": 0, "y": 0,
                   "properties": [{"name": "stats", "type": "class", "value": {}}]}]})"),
       "bad.tmj: /layers/0/objects/0/properties/0/type: property 'stats' has type 'class'"},
      {MapWith(R"({"type": "objectgroup", "objects": [{"id": 1, "template": "chest.tx",
                   "x": 0, "y": 0}]})"),
       "bad.tmj: /layers/0/objects/0/template: objects placed from object templates"},
      {MapWith(R"({"type": "objectgroup", "objects": [{"id": 1, "x": 0, "y": 0,
                   "polygon": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}]})"),
       "bad.tmj: /layers/0/objects/0/polygon: needs at least 3 points, has 2"},
      {MapWith(R"({"type": "wanderlayer"})"),
       "bad.tmj: /layers/0/type: unknown layer type 'wanderlayer'"},
  };
  for (const auto& c : cases) {
    try {
      ParseTiledMap(ParseJson(c.json, "bad.tmj"), "bad");
      ADD_FAILURE() << "loaded: " << c.message;
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine::assets
