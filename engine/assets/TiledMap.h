#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine::assets {

class DataFolder;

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
  bool operator==(const TiledProperty&) const = default;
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
// (lower-left for tile objects) and rotation is clockwise in degrees about that corner. An object
// placed from a template has the template's values wherever it does not set its own.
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
  uint32_t gid = 0;             // tile objects: a gid of the map, flip flags included
  std::vector<TiledProperty> properties;
  bool operator==(const TiledObject&) const = default;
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
  bool operator==(const TiledLayer&) const = default;
};

// A tile of a tileset that has a class, properties or an image of its own.
struct TiledTile {
  int32_t id = 0;  // local id in its tileset
  std::string className;
  std::string image;  // tiles of an image collection: as `TiledTileset::image`
  std::vector<TiledProperty> properties;
  bool operator==(const TiledTile&) const = default;
};

struct TiledTileset {
  uint32_t firstGid = 0;  // in the map
  std::string source;     // external tileset file as written in the map; empty when embedded
  std::string name;
  int32_t tileWidth = 0;  // pixels
  int32_t tileHeight = 0;
  int32_t tileCount = 0;
  int32_t columns = 0;
  int32_t margin = 0;
  int32_t spacing = 0;
  // The sheet's path from the content folder ("tilesets/ground.png"), whichever file named it.
  std::string image;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::vector<TiledTile> tiles;  // only those with something of their own, by id
  std::vector<TiledProperty> properties;

  // How many gids from firstGid belong to this tileset.
  uint32_t GidCount() const;
  // The same tiles, wherever they were read from.
  bool SameContent(const TiledTileset& other) const;
};

// A Tiled map, orthogonal and finite: JSON (.tmj, .json) or XML (.tmx), with tile layers in every
// layer format of the editor (CSV, XML, base64 uncompressed or zlib, gzip or zstd compressed),
// tilesets embedded or in their own files (.tsx, .tsj) and objects placed from templates (.tx,
// .tj). Every gid is checked against the tilesets.
struct TiledMap {
  std::string name;   // the map's "name" property, else the file's stem
  std::string file;   // for messages
  int32_t width = 0;  // tiles
  int32_t height = 0;
  int32_t tileWidth = 0;  // pixels
  int32_t tileHeight = 0;
  std::vector<TiledProperty> properties;
  std::vector<TiledLayer> layers;      // in drawing order
  std::vector<TiledTileset> tilesets;  // by firstGid

  // The tileset a gid (flip flags allowed) belongs to; null for 0 or a gid of no tileset.
  const TiledTileset* TilesetOf(uint32_t gid) const;
};

// Flip flags of a global tile id; the rest is the id.
inline constexpr uint32_t kTiledFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kTiledFlipVertical = 0x40000000u;
inline constexpr uint32_t kTiledFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kTiledRotateHex120 = 0x10000000u;
inline constexpr uint32_t kTiledGidMask = 0x0fffffffu;

// Limits of what a map may ask for: a map of more tiles, or groups nested deeper, are errors.
inline constexpr int64_t kTiledMaxTiles = int64_t{1} << 24;  // 4096 x 4096
inline constexpr int kTiledMaxGroupDepth = 32;

// Each throws a ContentError naming the file, the place in it (JSON pointer or XML line; layer
// and cell for a tile) and the problem.
//
// Files a map names (tilesets, templates) are read relative to the file that names them and must
// lie inside `content`; a path leading out of it is refused.
// Files are named in errors as the map's path is written, joined with the references.
TiledMap LoadTiledMap(const std::filesystem::path& file, const std::filesystem::path& content);
// The content folder is the map's own folder.
TiledMap LoadTiledMap(const std::filesystem::path& file);
// A map from its bytes; `fileName` names it and picks the format by its extension (".tmx" is
// XML, anything else JSON). Referenced files are read through `content`, relative to
// `fileName`'s folder there; without a content folder a referenced file is an error.
TiledMap ParseTiledMap(std::string_view text, std::string_view fileName,
                       const DataFolder* content = nullptr);
// A tileset file's bytes (".tsx" XML, else JSON); its firstGid is left 0.
TiledTileset ParseTiledTileset(std::string_view text, std::string_view fileName);

}  // namespace engine::assets
