/*
 * Turns global tile ids into tilesets, checks what the format readers produce, and offers the
 * entry points that load or parse maps and tilesets. An entry point builds a Context and a
 * SourceFile, then picks the XML or JSON reader by file extension. The reader calls back into the
 * Context for tilesets and templates it references, and into the Check functions and ApplyTemplate
 * for rules that both formats share. CheckTilesets has to pass before gid lookups mean anything,
 * because those lookups binary search the tilesets by firstGid. The Check functions return a
 * message instead of throwing, so the reader can add the place in the file.
 */
#include "engine/assets/TiledMap.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/TiledParse.h"

namespace engine::assets {

namespace fs = std::filesystem;

const TiledProperty* FindProperty(const std::vector<TiledProperty>& properties,
                                  std::string_view name) {
  for (const auto& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

// Takes the larger of tileCount and the highest tile id plus one, since ids may have gaps. With
// tileCount 2 and tiles 0 and 7, ids up to 7 are in use, so the count is 8. The sum is done in 64
// bits because an id of INT32_MAX plus one would overflow 32.
uint32_t TiledTileset::GidCount() const {
  int64_t count = std::max(tileCount, 0);
  for (const TiledTile& tile : tiles) count = std::max<int64_t>(count, int64_t{tile.id} + 1);
  return static_cast<uint32_t>(std::min<int64_t>(count, kTiledGidMask));
}

// firstGid and source are left out on purpose: they say where a map put the tileset, not what it
// contains.
bool TiledTileset::SameContent(const TiledTileset& o) const {
  return name == o.name && tileWidth == o.tileWidth && tileHeight == o.tileHeight &&
         tileCount == o.tileCount && columns == o.columns && margin == o.margin &&
         spacing == o.spacing && image == o.image && imageWidth == o.imageWidth &&
         imageHeight == o.imageHeight && tiles == o.tiles && properties == o.properties;
}

const TiledTileset* TiledMap::TilesetOf(uint32_t gid) const {
  const uint32_t id = gid & kTiledGidMask;
  if (id == 0) return nullptr;
  // Finds the first tileset that starts after the id, so the one before it is the only candidate.
  // With tilesets at 1 (100 tiles) and 201, id 150 picks the first; its local id 149 is not below
  // 100, so the id falls in the gap and the result is null.
  auto after = std::upper_bound(tilesets.begin(), tilesets.end(), id,
                                [](uint32_t g, const TiledTileset& t) { return g < t.firstGid; });
  if (after == tilesets.begin()) return nullptr;
  const TiledTileset& tileset = *(after - 1);
  return id - tileset.firstGid < tileset.GidCount() ? &tileset : nullptr;
}

namespace tiled {

bool IsXml(std::string_view fileName, std::string_view xmlExtension) {
  // The comparison is exact, so "town.TMX" does not count as ".tmx" and goes to the JSON reader.
  return fs::path(fileName).extension() == xmlExtension;
}

SourceFile Context::Resolve(const SourceFile& from, std::string_view reference) const {
  if (reference.empty()) throw ContentError("the file name is empty");
  if (!folder_) throw ContentError(fmt::format("cannot read '{}': no content folder", reference));
  SourceFile file;
  // From "maps/town.tmx", the reference "../tilesets/ground.tsx" becomes "tilesets/ground.tsx".
  // Normalizing also gives different spellings of one path the same cache key.
  file.relative = (from.relative.parent_path() / fs::path(reference)).lexically_normal();
  file.shown =
      (fs::path(from.shown).parent_path() / fs::path(reference)).lexically_normal().string();
  folder_->Resolve(file.relative.string());  // refuses a way out of the folder
  return file;
}

std::string Context::ImagePath(const SourceFile& from, std::string_view image) const {
  // Without this an empty name would turn into the path of the folder itself.
  if (image.empty()) return {};
  return (from.relative.parent_path() / fs::path(image)).lexically_normal().generic_string();
}

std::string Context::Read(const SourceFile& file) const {
  if (!folder_) throw ContentError(fmt::format("cannot read '{}': no content folder", file.shown));
  return folder_->ReadText(file.relative.string());
}

const TiledTileset& Context::Tileset(const SourceFile& file) {
  // The slot reference stays valid while the reader below gets this Context and may add entries,
  // because std::map does not move its nodes. If reading throws, the slot stays null and a later
  // call tries again. The returned reference lives as long as the Context.
  auto& slot = tilesets_[file.relative.generic_string()];
  if (!slot) {
    const std::string text = Read(file);
    slot = std::make_unique<TiledTileset>(IsXml(file.shown, ".tsx")
                                              ? ReadXmlTileset(text, file, *this)
                                              : ReadJsonTileset(text, file, *this));
  }
  return *slot;
}

const ObjectTemplate& Context::Template(const SourceFile& file) {
  auto& slot = templates_[file.relative.generic_string()];
  if (!slot) {
    const std::string text = Read(file);
    slot = std::make_unique<ObjectTemplate>(IsXml(file.shown, ".tx")
                                                ? ReadXmlTemplate(text, file, *this)
                                                : ReadJsonTemplate(text, file, *this));
  }
  return *slot;
}

std::optional<std::string> CheckMapSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    return fmt::format("map size {} x {} must be positive", width, height);
  // Each side is tested before the product, so the multiplication sees at most 2^24 times 2^24,
  // which fits in 64 bits.
  if (width > kTiledMaxTiles || height > kTiledMaxTiles || width * height > kTiledMaxTiles)
    return fmt::format("map of {} x {} tiles is larger than the limit of {} tiles", width, height,
                       kTiledMaxTiles);
  return std::nullopt;
}

// A layer may be smaller than its map, or even empty. Passing also bounds its tile count by the
// map's, so callers can size data from it.
std::optional<std::string> CheckLayerSize(const TiledMap& map, int64_t width, int64_t height) {
  if (width < 0 || height < 0)
    return fmt::format("negative tile layer size {} x {}", width, height);
  if (width > map.width || height > map.height)
    return fmt::format("tile layer of {} x {} is larger than its map of {} x {}", width, height,
                       map.width, map.height);
  return std::nullopt;
}

std::optional<Problem> CheckTilesets(const std::vector<TiledTileset>& tilesets) {
  for (size_t i = 0; i < tilesets.size(); ++i) {
    const TiledTileset& t = tilesets[i];
    if (t.firstGid == 0)
      return Problem{fmt::format("tileset '{}' has firstgid 0; gids start at 1", t.name), i};
    // The first test keeps the subtraction from wrapping; the second compares against the ids left
    // from firstGid up to the mask. A tileset starting at the mask itself has room for one tile.
    if (t.firstGid > kTiledGidMask || t.GidCount() > kTiledGidMask - t.firstGid + 1)
      return Problem{fmt::format("tileset '{}' at firstgid {} goes past the largest gid {}", t.name,
                                 t.firstGid, kTiledGidMask),
                     i};
    if (i > 0) {
      const TiledTileset& before = tilesets[i - 1];
      // Comparing neighbours is enough, since each tileset must start at or after the end of the
      // one before. The sum cannot overflow because the previous tileset already passed the range
      // test. A tileset without tiles claims no ids, so the next may share its firstGid.
      if (t.firstGid < before.firstGid + before.GidCount())
        return Problem{fmt::format("tileset '{}' at firstgid {} overlaps tileset '{}' (gids {}-{})",
                                   t.name, t.firstGid, before.name, before.firstGid,
                                   before.firstGid + before.GidCount() - 1),
                       i};
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckGid(const TiledMap& map, uint32_t gid) {
  // Id 0 is an empty cell and passes, whatever its flip flags.
  if ((gid & kTiledGidMask) == 0 || map.TilesetOf(gid)) return std::nullopt;
  return fmt::format("gid {} belongs to no tileset of the map", gid & kTiledGidMask);
}

std::string LayerName(const TiledLayer& layer) { return fmt::format("layer '{}'", layer.name); }

std::optional<Problem> CheckTiles(const TiledMap& map, const TiledLayer& layer) {
  // The gid ranges once, then a search per cell; maps mostly use one tileset per stretch of tiles,
  // so the last range that matched is tried first.
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first and last gid, rising
  for (const TiledTileset& t : map.tilesets)
    if (t.GidCount() > 0) ranges.emplace_back(t.firstGid, t.firstGid + t.GidCount() - 1);
  // An empty range, so the first non-zero id always goes through the search.
  uint32_t low = 1, high = 0;
  for (size_t i = 0; i < layer.data.size(); ++i) {
    const uint32_t id = layer.data[i] & kTiledGidMask;
    if (id == 0 || (id >= low && id <= high)) continue;
    auto after = std::upper_bound(ranges.begin(), ranges.end(), id,
                                  [](uint32_t g, const auto& range) { return g < range.first; });
    if (after == ranges.begin() || id > (after - 1)->second) {
      // In a layer 10 wide, index 23 is column 3, row 2. The dereference below relies on CheckGid
      // rejecting the same ids that miss these ranges, which holds for tilesets that passed
      // CheckTilesets.
      const size_t width = static_cast<size_t>(std::max(layer.width, 1));
      return Problem{fmt::format("{}, cell (column {}, row {}): {}", LayerName(layer), i % width,
                                 i / width, *CheckGid(map, id)),
                     i};
    }
    low = (after - 1)->first;
    high = (after - 1)->second;
  }
  return std::nullopt;
}

// The id and position always stay the object's own. On failure the object is already partly
// filled, so the caller must give it up.
std::optional<std::string> ApplyTemplate(const ObjectTemplate& from, uint32_t fields,
                                         const TiledMap& map,
                                         const std::vector<std::string>& tilesetFiles,
                                         TiledObject& object) {
  const TiledObject& t = from.object;
  if (!(fields & kFieldName)) object.name = t.name;
  if (!(fields & kFieldClass)) object.className = t.className;
  if (!(fields & kFieldWidth)) object.width = t.width;
  if (!(fields & kFieldHeight)) object.height = t.height;
  if (!(fields & kFieldRotation)) object.rotation = t.rotation;
  if (!(fields & kFieldVisible)) object.visible = t.visible;
  // An object with its own shape or tile keeps it whole; shape and points are taken together so
  // they cannot disagree.
  if (!(fields & (kFieldShape | kFieldGid))) {
    object.shape = t.shape;
    object.points = t.points;
  }
  if (!(fields & (kFieldShape | kFieldGid)) && (from.fields & kFieldGid)) {
    // The template numbers its tile in its own tileset; find that tileset in the map.
    auto it = std::find(tilesetFiles.begin(), tilesetFiles.end(), from.tilesetFile);
    // Embedded tilesets are listed as "", so an empty template file has to be refused here or it
    // would match one of them.
    if (from.tilesetFile.empty() || it == tilesetFiles.end())
      return fmt::format("its template's tile is from tileset '{}', which the map does not use",
                         from.tilesetFile);
    // With gid 5 and firstgid 1 in the template, the local id is 4; a map that has the tileset at
    // 101 gets gid 105. The reader has made sure that the template's gid is not below its
    // firstgid, so this does not wrap.
    const uint32_t local = (t.gid & kTiledGidMask) - from.tilesetFirstGid;
    const uint32_t first = map.tilesets[static_cast<size_t>(it - tilesetFiles.begin())].firstGid;
    // Tested before adding, as a larger sum would spill into the flip flag bits. Whether the
    // tileset really has that tile is left to the caller's CheckGid.
    if (local > kTiledGidMask - first)
      return fmt::format("its template's tile {} is past the largest gid", local);
    object.gid = (first + local) | (t.gid & ~kTiledGidMask);
  }
  // Starts from the template's list and lets the object's own values win by name: {a=1, b=2} with
  // own {b=3, c=4} gives {a=1, b=3, c=4}.
  std::vector<TiledProperty> properties = t.properties;
  for (TiledProperty& own : object.properties) {
    auto same = std::find_if(properties.begin(), properties.end(),
                             [&](const TiledProperty& p) { return p.name == own.name; });
    if (same != properties.end())
      *same = std::move(own);
    else
      properties.push_back(std::move(own));
  }
  // Sorted by name, as the editor keeps them.
  std::stable_sort(properties.begin(), properties.end(),
                   [](const TiledProperty& a, const TiledProperty& b) { return a.name < b.name; });
  object.properties = std::move(properties);
  return std::nullopt;
}

std::optional<TileCompression> CompressionNamed(std::string_view name) {
  // An absent compression attribute arrives as "" and means plain data; nullopt is kept for names
  // that are not known.
  if (name.empty()) return TileCompression::None;
  if (name == "zlib") return TileCompression::Zlib;
  if (name == "gzip") return TileCompression::Gzip;
  if (name == "zstd") return TileCompression::Zstd;
  return std::nullopt;
}

}  // namespace tiled

TiledMap ParseTiledMap(std::string_view text, std::string_view fileName,
                       const DataFolder* content) {
  tiled::Context context(content);
  const tiled::SourceFile file{std::string(fileName), fs::path(fileName).lexically_normal()};
  return tiled::IsXml(fileName, ".tmx") ? tiled::ReadXmlMap(text, file, context)
                                        : tiled::ReadJsonMap(text, file, context);
}

TiledTileset ParseTiledTileset(std::string_view text, std::string_view fileName) {
  tiled::Context context(nullptr);
  const tiled::SourceFile file{std::string(fileName), fs::path(fileName).lexically_normal()};
  return tiled::IsXml(fileName, ".tsx") ? tiled::ReadXmlTileset(text, file, context)
                                        : tiled::ReadJsonTileset(text, file, context);
}

TiledMap LoadTiledMap(const fs::path& file, const fs::path& content) {
  const DataFolder folder(content);
  std::error_code ec;
  // Symlinks and ".." are resolved first, so the path is judged by where the file really lies. The
  // result is empty when no relative path exists, and starts with ".." when the file lies outside.
  const fs::path relative = fs::weakly_canonical(file, ec).lexically_relative(folder.root());
  if (ec || relative.empty() || *relative.begin() == "..")
    throw ContentError(
        fmt::format("{}: not inside the content folder '{}'", file.string(), content.string()));
  const std::string text = folder.ReadText(relative.string());
  // The Context keeps only a pointer to the folder, so the folder is declared first and outlives
  // it.
  tiled::Context context(&folder);
  const tiled::SourceFile source{file.string(), relative};
  return tiled::IsXml(file.string(), ".tmx") ? tiled::ReadXmlMap(text, source, context)
                                             : tiled::ReadJsonMap(text, source, context);
}

TiledMap LoadTiledMap(const fs::path& file) {
  // A bare name such as "town.tmx" has no parent path, so the current folder stands in.
  return LoadTiledMap(file, file.has_parent_path() ? file.parent_path() : fs::path("."));
}

}  // namespace engine::assets
