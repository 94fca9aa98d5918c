// Tiled's JSON forms: maps (.tmj), tilesets (.tsj) and object templates (.tj).
#include <fmt/format.h>

#include <exception>

#include "engine/assets/JsonReader.h"
#include "engine/assets/TileData.h"
#include "engine/assets/TiledParse.h"

namespace engine::assets::tiled {

namespace {

// A property without a type is read as a string. Strings, colors and files are all stored as text,
// and ints and object ids as the same 64-bit number, so only the property's type tells them apart
// afterwards.
TiledProperty ReadProperty(const JsonReader& p) {
  TiledProperty property;
  property.name = p.String("name");
  const std::string type = p.String("type", "string");
  JsonReader value = p["value"];
  if (type == "bool") {
    property.type = TiledPropertyType::Bool;
    property.value = value.Bool();
  } else if (type == "int") {
    property.type = TiledPropertyType::Int;
    property.value = value.Int<int64_t>();
  } else if (type == "float") {
    property.type = TiledPropertyType::Float;
    property.value = value.Double();
  } else if (type == "string") {
    property.type = TiledPropertyType::String;
    property.value = value.String();
  } else if (type == "color") {
    property.type = TiledPropertyType::Color;
    property.value = value.String();
  } else if (type == "file") {
    property.type = TiledPropertyType::File;
    property.value = value.String();
  } else if (type == "object") {
    property.type = TiledPropertyType::Object;
    property.value = value.Int<int64_t>();
  } else {
    p["type"].Fail(fmt::format("property '{}' has type '{}', which maps do not support here",
                               property.name, type));
  }
  return property;
}

// A missing list is normal and gives no properties.
std::vector<TiledProperty> ReadProperties(const JsonReader& owner) {
  auto list = owner.Optional("properties");
  if (!list) return {};
  return list->List(ReadProperty);
}

// Coordinates stay as the file gives them, with no scaling or flip. Too few points fail at the
// list itself, so the message points there.
std::vector<Vector2> ReadPoints(const JsonReader& list, size_t minimum) {
  auto points = list.List([](const JsonReader& p) { return Vector2(p.Float("x"), p.Float("y")); });
  if (points.size() < minimum)
    list.Fail(fmt::format("needs at least {} points, has {}", minimum, points.size()));
  return points;
}

// The fallback stands in only for a missing key. The callers here pass 0, so a negative value was
// really written and the failure can point at its field.
int32_t NonNegative(const JsonReader& owner, std::string_view key, int32_t fallback) {
  const int32_t value = owner.Int<int32_t>(key, fallback);
  if (value < 0) owner[key].Fail(fmt::format("'{}' must not be negative", key));
  return value;
}

// The object as written; `fields` says what it sets itself. Templates hold objects without a
// place or an id.
TiledObject ReadObject(const JsonReader& o, uint32_t& fields, bool placed) {
  TiledObject object;
  fields = 0;
  // Records that a key is present, not what it holds: a written "rotation" of 0 still counts as
  // the object's own, and ApplyTemplate can tell it from a missing one.
  auto has = [&](std::string_view key, uint32_t field) {
    if (o.Has(key)) fields |= field;
  };
  has("name", kFieldName);
  has("type", kFieldClass);
  has("class", kFieldClass);
  has("width", kFieldWidth);
  has("height", kFieldHeight);
  has("rotation", kFieldRotation);
  has("visible", kFieldVisible);
  // Five keys share one bit, since they are alternatives. A plain rectangle has no key of its own
  // and leaves the bit clear, while a gid has a separate bit.
  for (const char* shape : {"point", "ellipse", "polygon", "polyline", "text"})
    has(shape, kFieldShape);
  has("gid", kFieldGid);

  // A placed object must state its id and position; for one inside a template they fall back to 0.
  object.id = placed ? o.Int<int32_t>("id") : o.Int<int32_t>("id", 0);
  object.name = o.String("name", "");
  // Tiled 1.9 wrote "class"; 1.10 and older write "type".
  object.className = o.String("type", "");
  if (object.className.empty()) object.className = o.String("class", "");
  object.x = placed ? o.Float("x") : o.Float("x", 0);
  object.y = placed ? o.Float("y") : o.Float("y", 0);
  object.width = o.Float("width", 0);
  object.height = o.Float("height", 0);
  if (object.width < 0 || object.height < 0) o.Fail("negative object size");
  object.rotation = o.Float("rotation", 0);
  object.visible = o.Bool("visible", true);
  // The first match wins, so a point or ellipse hides any later shape key, and a flag written as
  // false falls through to the next test. With no match the shape keeps its default.
  if (o.Bool("point", false)) {
    object.shape = TiledShape::Point;
  } else if (o.Bool("ellipse", false)) {
    object.shape = TiledShape::Ellipse;
  } else if (auto polygon = o.Optional("polygon")) {
    object.shape = TiledShape::Polygon;
    object.points = ReadPoints(*polygon, 3);
  } else if (auto polyline = o.Optional("polyline")) {
    object.shape = TiledShape::Polyline;
    object.points = ReadPoints(*polyline, 2);
  } else if (o.Has("gid")) {
    object.shape = TiledShape::Tile;
    // Kept whole, including bits outside kTiledGidMask; whoever needs the bare number masks it, as
    // ReadJsonTemplate does.
    object.gid = o.Int<uint32_t>("gid");
  } else if (o.Has("text")) {
    object.shape = TiledShape::Text;
  }
  object.properties = ReadProperties(o);
  return object;
}

// The tiles and sheet of a tileset, wherever it is written; not its firstgid.
TiledTileset ReadTilesetBody(const JsonReader& t, const SourceFile& file, Context& context) {
  TiledTileset tileset;
  tileset.name = t.String("name", "");
  tileset.tileWidth = NonNegative(t, "tilewidth", 0);
  tileset.tileHeight = NonNegative(t, "tileheight", 0);
  tileset.tileCount = NonNegative(t, "tilecount", 0);
  tileset.columns = NonNegative(t, "columns", 0);
  tileset.margin = NonNegative(t, "margin", 0);
  tileset.spacing = NonNegative(t, "spacing", 0);
  // Goes with the file that names the image: the tileset's own file when it is external, the map
  // when it is embedded.
  tileset.image = context.ImagePath(file, t.String("image", ""));
  tileset.imageWidth = NonNegative(t, "imagewidth", 0);
  tileset.imageHeight = NonNegative(t, "imageheight", 0);
  if (auto tiles = t.Optional("tiles")) {
    tileset.tiles = tiles->List([&](const JsonReader& tile) {
      TiledTile out;
      out.id = NonNegative(tile, "id", 0);
      out.className = tile.String("type", "");
      if (out.className.empty()) out.className = tile.String("class", "");
      out.image = context.ImagePath(file, tile.String("image", ""));
      out.properties = ReadProperties(tile);
      return out;
    });
    // Puts the tiles in ascending id order however the file lists them.
    std::sort(tileset.tiles.begin(), tileset.tiles.end(),
              [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
  }
  tileset.properties = ReadProperties(t);
  return tileset;
}

// ReadTileData depends on this key: it takes a CSV layer's ids as one packed array and fails when
// `data` is not one.
JsonReader ParseTiledJson(std::string_view text, const SourceFile& file) {
  return ParseJson(text, file.shown, {.packedArrayKey = "data"});
}

// Reads one map and is then spent, because Read moves the result out. The map is built in a member
// since later steps consult what earlier ones stored: layer sizes are checked against the map,
// gids against its tilesets. The file and context are held by reference and must outlive the
// reader.
class MapReader {
 public:
  MapReader(const SourceFile& file, Context& context) : file_(file), context_(context) {}

  TiledMap Read(const JsonReader& root) {
    if (!root.IsObject()) root.FailExpected("a Tiled map object");
    // A missing type is let through; only a type naming another kind of file is refused.
    if (root.Has("type") && root.String("type") != "map")
      root["type"].Fail(fmt::format("expected a Tiled map, got a '{}' file", root.String("type")));
    const std::string orientation = root.String("orientation");
    if (orientation != "orthogonal")
      root["orientation"].Fail(
          fmt::format("orientation '{}' is not supported; only orthogonal maps load", orientation));
    if (root.Bool("infinite", false))
      root["infinite"].Fail("infinite maps are not supported; save the map as a fixed size");

    map_.file = file_.shown;
    // Read as 64-bit so that CheckMapSize sees the numbers as written, before they are narrowed to
    // 32 bits.
    const int64_t width = root.Int<int64_t>("width"), height = root.Int<int64_t>("height");
    if (auto problem = CheckMapSize(width, height)) root.Fail(*problem);
    map_.width = static_cast<int32_t>(width);
    map_.height = static_cast<int32_t>(height);
    map_.tileWidth = root.Int<int32_t>("tilewidth");
    map_.tileHeight = root.Int<int32_t>("tileheight");
    if (map_.tileWidth <= 0 || map_.tileHeight <= 0) root.Fail("tile size must be positive");
    map_.properties = ReadProperties(root);
    // A custom property "name" wins if it is a non-empty string; otherwise the file gives the
    // name, so "levels/cave.tmj" becomes "cave".
    if (const TiledProperty* name = FindProperty(map_.properties, "name");
        name && name->type == TiledPropertyType::String &&
        !std::get<std::string>(name->value).empty())
      map_.name = std::get<std::string>(name->value);
    else
      map_.name = file_.relative.stem().string();

    // Tilesets first: every gid of the layers is checked against them.
    if (auto tilesets = root.Optional("tilesets")) {
      // Each entry adds exactly one tileset, so the index that CheckTilesets reports for the
      // finished list is also the position in the JSON list.
      for (const JsonReader& t : tilesets->Items()) ReadTileset(t);
      if (auto problem = CheckTilesets(map_.tilesets))
        tilesets->At(problem->index).Fail(problem->message);
    }
    if (auto layers = root.Optional("layers")) map_.layers = ReadLayers(*layers, 0);
    // The move is needed because a member, unlike a local, would be copied on return.
    return std::move(map_);
  }

 private:
  // Appends one entry to the tilesets and one to `files_`, which must stay the same length and
  // order because ApplyTemplate is given both.
  void ReadTileset(const JsonReader& t) {
    const uint32_t firstGid = t.Int<uint32_t>("firstgid");
    if (auto source = t.Optional("source")) {
      const std::string reference = source->String();
      try {
        SourceFile file = context_.Resolve(file_, reference);
        map_.tilesets.push_back(context_.Tileset(file));
        // Written in the same form as the `tilesetFile` of a template, so that the two can be
        // compared as text.
        files_.push_back(file.relative.generic_string());
      } catch (const std::exception& e) {
        // Whatever went wrong inside the other file is reported at the reference in this one, with
        // the inner message attached.
        source->Fail(fmt::format("cannot read tileset '{}': {}", reference, e.what()));
      }
      map_.tilesets.back().source = reference;
    } else {
      map_.tilesets.push_back(ReadTilesetBody(t, file_, context_));
      // An embedded tileset has no file; the empty entry keeps the two lists aligned.
      files_.emplace_back();
    }
    // Set last and in both cases, because the first gid belongs to this map and not to the
    // tileset: another map may number the same tileset differently.
    map_.tilesets.back().firstGid = firstGid;
  }

  std::vector<TiledLayer> ReadLayers(const JsonReader& list, int depth) {
    std::vector<TiledLayer> layers;
    for (const JsonReader& l : list.Items()) layers.push_back(ReadLayer(l, depth));
    return layers;
  }

  // The fields common to all kinds come first, so the layer already has its name when a failure in
  // its tile data has to mention it.
  TiledLayer ReadLayer(const JsonReader& l, int depth) {
    TiledLayer layer;
    layer.id = l.Int<int32_t>("id", 0);
    layer.name = l.String("name", "");
    layer.className = l.String("class", "");
    layer.visible = l.Bool("visible", true);
    layer.opacity = l.Float("opacity", 1);
    layer.offset = Vector2(l.Float("offsetx", 0), l.Float("offsety", 0));
    layer.properties = ReadProperties(l);
    const std::string type = l.String("type");
    if (type == "tilelayer") {
      layer.kind = TiledLayerKind::Tiles;
      ReadTileData(l, layer);
    } else if (type == "objectgroup") {
      layer.kind = TiledLayerKind::Objects;
      if (auto objects = l.Optional("objects"))
        for (const JsonReader& o : objects->Items()) layer.objects.push_back(ReadPlaced(o));
    } else if (type == "group") {
      layer.kind = TiledLayerKind::Group;
      // Depth counts the enclosing groups, starting at 0. With a limit of 2, groups at depth 0 and
      // 1 would pass and one at depth 2 would fail. Testing before the children are read bounds
      // the recursion through ReadLayers.
      if (depth >= kTiledMaxGroupDepth)
        l.Fail(fmt::format("groups nested deeper than {} levels", kTiledMaxGroupDepth));
      if (auto layers = l.Optional("layers")) layer.layers = ReadLayers(*layers, depth + 1);
    } else if (type == "imagelayer") {
      // Just the common fields are kept; the picture itself is not read.
      layer.kind = TiledLayerKind::Image;
    } else {
      l["type"].Fail(fmt::format("unknown layer type '{}'", type));
    }
    return layer;
  }

  void ReadTileData(const JsonReader& l, TiledLayer& layer) {
    if (l.Has("chunks")) l["chunks"].Fail("infinite maps (chunked tile layers) are not supported");
    const int64_t width = l.Int<int64_t>("width"), height = l.Int<int64_t>("height");
    if (auto problem = CheckLayerSize(map_, width, height))
      l.Fail(fmt::format("{}: {}", LayerName(layer), *problem));
    layer.width = static_cast<int32_t>(width);
    layer.height = static_cast<int32_t>(height);
    // Multiplied only after CheckLayerSize has accepted both sides, and in size_t rather than 32
    // bits.
    const size_t tiles = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A layer that names no encoding holds a plain array of ids.
    const std::string encoding = l.String("encoding", "csv");
    const std::string compression = l.String("compression", "");
    JsonReader data = l["data"];
    if (encoding == "csv") {
      if (!compression.empty()) l["compression"].Fail("CSV tile data cannot be compressed");
      if (!data.IsPackedUInt32Array()) data.FailExpected("an array of tile ids");
      layer.data = data.TakePackedUInt32Array();
      // DecodeBase64Tiles makes this check itself for the other encoding; here it has to be
      // explicit. A 20x10 layer needs 200 ids.
      if (layer.data.size() != tiles)
        data.Fail(fmt::format("expected {}x{} = {} tile ids, got {}", width, height, tiles,
                              layer.data.size()));
    } else if (encoding == "base64") {
      auto kind = CompressionNamed(compression);
      // The use of `*kind` below relies on Fail not returning.
      if (!kind) l["compression"].Fail(fmt::format("unknown compression '{}'", compression));
      try {
        layer.data = DecodeBase64Tiles(data.StringRef(), *kind, tiles);
      } catch (const TileDataError& e) {
        // The decoder knows neither the file nor the layer, so both are added here.
        data.Fail(fmt::format("{}: {}", LayerName(layer), e.what()));
      }
    } else {
      l["encoding"].Fail(fmt::format("{}: unknown encoding '{}'", LayerName(layer), encoding));
    }
    // Runs after either encoding, and needs the map's tilesets to be complete by now.
    if (auto problem = CheckTiles(map_, layer)) data.Fail(problem->message);
  }

  // The object's own values are read first, and `fields` then tells ApplyTemplate which of them
  // the template must not replace.
  TiledObject ReadPlaced(const JsonReader& o) {
    uint32_t fields = 0;
    TiledObject object = ReadObject(o, fields, true);
    if (auto reference = o.Optional("template")) {
      const std::string path = reference->String();
      const ObjectTemplate* from = nullptr;
      try {
        // The address is kept beyond the try block, so a problem in applying the template is
        // reported at the object and not as a failure to read the template.
        from = &context_.Template(context_.Resolve(file_, path));
      } catch (const std::exception& e) {
        reference->Fail(fmt::format("cannot read template '{}': {}", path, e.what()));
      }
      if (auto problem = ApplyTemplate(*from, fields, map_, files_, object)) o.Fail(*problem);
    }
    // Checked last, because the shape and gid may have come from the template.
    if (object.shape == TiledShape::Tile)
      if (auto problem = CheckGid(map_, object.gid))
        o.Fail(fmt::format("object {} '{}': {}", object.id, object.name, *problem));
    return object;
  }

  const SourceFile& file_;
  Context& context_;
  TiledMap map_;
  std::vector<std::string> files_;  // per tileset: its file in the content folder, or ""
};

}  // namespace

TiledMap ReadJsonMap(std::string_view text, const SourceFile& file, Context& context) {
  return MapReader(file, context).Read(ParseTiledJson(text, file));
}

// Leaves the first gid unset, since a tileset file does not know it; MapReader fills it in for
// each map.
TiledTileset ReadJsonTileset(std::string_view text, const SourceFile& file, Context& context) {
  const JsonReader root = ParseTiledJson(text, file);
  if (!root.IsObject()) root.FailExpected("a Tiled tileset object");
  if (root.Has("type") && root.String("type") != "tileset")
    root["type"].Fail(
        fmt::format("expected a Tiled tileset, got a '{}' file", root.String("type")));
  return ReadTilesetBody(root, file, context);
}

// Reads the shared object together with the set of fields it states. Its tileset is not loaded
// here: the path and first gid are kept for ApplyTemplate to work with.
ObjectTemplate ReadJsonTemplate(std::string_view text, const SourceFile& file, Context& context) {
  const JsonReader root = ParseTiledJson(text, file);
  if (!root.IsObject()) root.FailExpected("a Tiled template object");
  if (root.Has("type") && root.String("type") != "template")
    root["type"].Fail(
        fmt::format("expected a Tiled template, got a '{}' file", root.String("type")));
  ObjectTemplate out;
  const JsonReader object = root["object"];
  // One level only, so applying a template does not mean following a chain of them.
  if (object.Has("template")) object["template"].Fail("a template cannot be made of a template");
  out.object = ReadObject(object, out.fields, false);
  if (auto tileset = root.Optional("tileset")) {
    // This numbering belongs to the template, not to the map that uses it: gid 5 with a first gid
    // of 1 means tile 4 of the tileset, whatever gid that tile has in the map.
    out.tilesetFirstGid = tileset->Int<uint32_t>("firstgid");
    const std::string reference = tileset->String("source");
    try {
      out.tilesetFile = context.Resolve(file, reference).relative.generic_string();
    } catch (const std::exception& e) {
      (*tileset)["source"].Fail(fmt::format("cannot use tileset '{}': {}", reference, e.what()));
    }
  }
  // Without a tileset the gid has nothing to count from. Failing here also means the comparison
  // below has a real first gid to work with.
  if ((out.fields & kFieldGid) && out.tilesetFile.empty())
    object["gid"].Fail("a tile object in a template needs the template's tileset");
  // The flip flags are masked off first, because they sit in the high bits and would make a
  // flipped gid look large enough. A gid below the first one would wrap around when the two are
  // subtracted as unsigned numbers.
  if ((out.fields & kFieldGid) && (out.object.gid & kTiledGidMask) < out.tilesetFirstGid)
    object["gid"].Fail(fmt::format("gid {} is below its tileset's firstgid {}",
                                   out.object.gid & kTiledGidMask, out.tilesetFirstGid));
  return out;
}

}  // namespace engine::assets::tiled
