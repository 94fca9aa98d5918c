/*
 * Checks how spawn point and confiners are read from Tiled maps, whose pixels with y down become
 * tile units with y up. One test uses the sample map from the content folder, the other a small
 * map written here to try rotation, polygons and an offset.
 */
#include "app/MapPlaces.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/TiledMap.h"

namespace {

using app::MapPlaces;
using engine::Vector2;

TEST(MapPlaces, TheSampleMapSpawnsInTheMeadowAndConfinesTheCameraThere) {
  const std::filesystem::path content = std::filesystem::path(EMBERVEIL_SOURCE_DIR) / "content";
  const MapPlaces places =
      MapPlaces::Read(engine::assets::LoadTiledMap(content / "maps/sample.tmj", content));
  // Asserted, because the lines below dereference it.
  ASSERT_TRUE(places.spawn);
  EXPECT_EQ(*places.spawn, (Vector2{5, 7.5f}));
  ASSERT_EQ(places.confiners.size(), 2u);
  const auto* meadow = places.ConfinerAt(*places.spawn);
  ASSERT_NE(meadow, nullptr);
  EXPECT_EQ(*meadow, (std::vector<Vector2>{{0, 15}, {20, 15}, {20, 0}, {0, 0}}));
  EXPECT_EQ(places.ConfinerAt({30, 7}), &places.confiners[1]);
  EXPECT_EQ(places.ConfinerAt({-1, 7}), nullptr);
}

// 10 x 10 tiles of 16 pixels: a rectangle turned a quarter clockwise about its corner and a
// triangle in the lower-left corner; no spawn point.
constexpr const char* kTurnedShapes = R"({
  "width": 10, "height": 10, "tilewidth": 16, "tileheight": 16,
  "orientation": "orthogonal", "infinite": false, "tilesets": [],
  "layers": [{"type": "objectgroup", "name": "MapConfiner", "id": 1, "objects": [
    {"id": 1, "name": "turned", "x": 16, "y": 16, "width": 32, "height": 16, "rotation": 90},
    {"id": 2, "name": "point", "x": 5, "y": 5, "point": true},
    {"id": 3, "name": "tri", "x": 0, "y": 160,
     "polygon": [{"x": 0, "y": 0}, {"x": 32, "y": 0}, {"x": 0, "y": -32}]}]}]})";

TEST(MapPlaces, ShapesTurnWithTheirObjectsAndPointsConfineNothing) {
  // The offset moves everything 100 units to the right, so the map's left edge lies at x = 100.
  const MapPlaces places =
      MapPlaces::Read(engine::assets::ParseTiledMap(kTurnedShapes, "turned.tmj"), {100, 0});
  EXPECT_FALSE(places.spawn);
  // Three objects but two confiners: the point is left out.
  ASSERT_EQ(places.confiners.size(), 2u);
  struct Case {
    Vector2 point;
    const std::vector<Vector2>* expected;
  };
  // Unturned, the rectangle would cover x 101 to 103 and y 8 to 9; the quarter turn about its
  // corner puts it at x 100 to 101 and y 7 to 9. The triangle's long side runs from (102, 0) to
  // (100, 2).
  const Case cases[] = {
      {{100.5f, 8}, &places.confiners[0]},     // inside the turned rectangle
      {{102, 8.5f}, nullptr},                  // where it lay before turning
      {{100.5f, 0.5f}, &places.confiners[1]},  // the triangle
      {{101.5f, 1.5f}, nullptr},               // beyond its long side
      {{0.5f, 0.5f}, nullptr},                 // without the map's offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(places.ConfinerAt(c.point), c.expected);
  }
}

}  // namespace
