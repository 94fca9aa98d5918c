#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine::assets {

class JsonReader;

// Custom property types of the Tiled editor. Colours stay text ("#AARRGGBB"), files stay paths
// and object references are object ids, so every value fits a PropertyValue.
enum class TiledPropertyType : int32_t {
  Bool = 0,
  Int = 1,
  Float = 2,
  String = 3,
  Color = 4,
  File = 5,
  Object = 6,
};

struct TiledProperty {
  std::string name;
  TiledPropertyType type = TiledPropertyType::String;
  PropertyValue value;
};

// Null when there is no property of that name.
const TiledProperty* FindProperty(const std::vector<TiledProperty>& properties,
                                  std::string_view name);

enum class TiledShape : int32_t {
  Rectangle = 0,
  Point = 1,
  Ellipse = 2,
  Polygon = 3,
  Polyline = 4,
  Tile = 5,  // a tile placed as an object: its (x, y) is the lower-left corner
  Text = 6,
};

// Coordinates in pixels as the editor has them: y points down, (x, y) is the top-left corner
// (lower-left for tile objects) and rotation is clockwise in degrees about that corner.
struct TiledObject {
  int32_t id = 0;
  std::string name;
  std::string className;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float rotation = 0;
  bool visible = true;
  TiledShape shape = TiledShape::Rectangle;
  std::vector<Vector2> points;  // polygon and polyline, relative to (x, y)
  uint32_t gid = 0;             // tile objects
  std::vector<TiledProperty> properties;
};

enum class TiledLayerKind : int32_t { Tiles = 0, Objects = 1, Group = 2, Image = 3 };

struct TiledLayer {
  TiledLayerKind kind = TiledLayerKind::Tiles;
  int32_t id = 0;
  std::string name;
  std::string className;
  bool visible = true;
  float opacity = 1;
  Vector2 offset;  // pixels, y down
  std::vector<TiledProperty> properties;
  // Tiles: row by row from the top, global tile ids with the flip flags in the high bits.
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> data;
  // Objects.
  std::vector<TiledObject> objects;
  // Group: its layers, in drawing order.
  std::vector<TiledLayer> layers;
};

struct TiledTileset {
  uint32_t firstGid = 0;
  std::string source;  // external tileset file, as written in the map
  std::string name;    // embedded tilesets
};

// A Tiled JSON map (.tmj), orthogonal and finite.
struct TiledMap {
  std::string name;   // the map's "name" property, else the file's stem
  std::string file;   // for messages
  int32_t width = 0;  // tiles
  int32_t height = 0;
  int32_t tileWidth = 0;  // pixels
  int32_t tileHeight = 0;
  std::vector<TiledProperty> properties;
  std::vector<TiledLayer> layers;  // in drawing order
  std::vector<TiledTileset> tilesets;
};

// Flip flags of a global tile id; the rest is the id.
inline constexpr uint32_t kTiledFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kTiledFlipVertical = 0x40000000u;
inline constexpr uint32_t kTiledFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kTiledRotateHex120 = 0x10000000u;
inline constexpr uint32_t kTiledGidMask = 0x0fffffffu;

// Throw ContentError naming the file, the JSON pointer and the problem. Only orthogonal, finite
// maps with CSV tile data (the editor's default) are read.
TiledMap LoadTiledMap(const std::filesystem::path& path);
TiledMap ParseTiledMap(const JsonReader& root, std::string_view fallbackName);

}  // namespace engine::assets
