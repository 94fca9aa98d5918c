#pragma once
// Shared by the JSON and XML readers of Tiled files; not for use outside engine/assets.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TileData.h"
#include "engine/assets/TiledMap.h"

namespace engine::assets {
class DataFolder;
}

namespace engine::assets::tiled {

// A file being read: how errors name it, and where it lies in the content folder.
struct SourceFile {
  std::string shown;               // "content/maps/town.tmj"
  std::filesystem::path relative;  // "maps/town.tmj"; the bare name without a content folder
};

bool IsXml(std::string_view fileName, std::string_view xmlExtension);

// What an object sets itself; an object placed from a template takes the rest from it.
enum ObjectField : uint32_t {
  kFieldName = 1u << 0,
  kFieldClass = 1u << 1,
  kFieldWidth = 1u << 2,
  kFieldHeight = 1u << 3,
  kFieldRotation = 1u << 4,
  kFieldVisible = 1u << 5,
  kFieldShape = 1u << 6,  // point, ellipse, polygon, polyline, text
  kFieldGid = 1u << 7,
};

struct ObjectTemplate {
  TiledObject object;
  uint32_t fields = 0;
  uint32_t tilesetFirstGid = 0;  // the template's own numbering of its tile's gid
  std::string tilesetFile;       // relative path of that tileset in the content folder
};

// One map load: the content folder and the files read so far, each read once.
class Context {
 public:
  explicit Context(const DataFolder* folder) : folder_(folder) {}

  // The file `reference` names, relative to the folder of `from`. Throws a plain message (the
  // caller names its place): a path out of the content folder, or no content folder.
  SourceFile Resolve(const SourceFile& from, std::string_view reference) const;
  // The sheet's path from the content folder, as written relative to `from`; not read here.
  std::string ImagePath(const SourceFile& from, std::string_view image) const;

  // Cached by path; errors inside those files name them.
  const TiledTileset& Tileset(const SourceFile& file);
  const ObjectTemplate& Template(const SourceFile& file);

 private:
  std::string Read(const SourceFile& file) const;

  const DataFolder* folder_;
  std::map<std::string, std::unique_ptr<TiledTileset>> tilesets_;
  std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
};

// A message the caller throws at its place, for errors that need the format's own naming.
struct Problem {
  std::string message;
  size_t index = 0;  // which tileset, which tile
};

// Map size and tile size, positive and within kTiledMaxTiles.
std::optional<std::string> CheckMapSize(int64_t width, int64_t height);
// A tile layer's size against its map's.
std::optional<std::string> CheckLayerSize(const TiledMap& map, int64_t width, int64_t height);
// Tilesets in rising firstGid order, none at 0, none overlapping.
std::optional<Problem> CheckTilesets(const std::vector<TiledTileset>& tilesets);
// Every id of a layer's data in some tileset; the problem names the layer and the cell.
std::optional<Problem> CheckTiles(const TiledMap& map, const TiledLayer& layer);
std::optional<std::string> CheckGid(const TiledMap& map, uint32_t gid);
// Fills what `object` does not set from its template; the template's tile gets the map's gid.
// `tilesetFiles` are the relative files of the map's tilesets, in order ("" when embedded).
std::optional<std::string> ApplyTemplate(const ObjectTemplate& from, uint32_t fields,
                                         const TiledMap& map,
                                         const std::vector<std::string>& tilesetFiles,
                                         TiledObject& object);
// "layer 'Ground'", for messages.
std::string LayerName(const TiledLayer& layer);
std::optional<TileCompression> CompressionNamed(std::string_view name);

TiledMap ReadJsonMap(std::string_view text, const SourceFile& file, Context& context);
TiledTileset ReadJsonTileset(std::string_view text, const SourceFile& file, Context& context);
ObjectTemplate ReadJsonTemplate(std::string_view text, const SourceFile& file, Context& context);
TiledMap ReadXmlMap(std::string_view text, const SourceFile& file, Context& context);
TiledTileset ReadXmlTileset(std::string_view text, const SourceFile& file, Context& context);
ObjectTemplate ReadXmlTemplate(std::string_view text, const SourceFile& file, Context& context);

}  // namespace engine::assets::tiled
