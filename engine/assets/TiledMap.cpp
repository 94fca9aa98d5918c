#include "engine/assets/TiledMap.h"

#include <fmt/format.h>

#include "engine/assets/JsonReader.h"

namespace engine::assets {

namespace {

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

std::vector<TiledProperty> ReadProperties(const JsonReader& owner) {
  auto list = owner.Optional("properties");
  if (!list) return {};
  return list->List(ReadProperty);
}

std::vector<Vector2> ReadPoints(const JsonReader& list, size_t minimum) {
  auto points = list.List([](const JsonReader& p) { return Vector2(p.Float("x"), p.Float("y")); });
  if (points.size() < minimum)
    list.Fail(fmt::format("needs at least {} points, has {}", minimum, points.size()));
  return points;
}

TiledObject ReadObject(const JsonReader& o) {
  if (o.Has("template"))
    o["template"].Fail("objects placed from object templates (.tx) are not supported");
  TiledObject object;
  object.id = o.Int<int32_t>("id");
  object.name = o.String("name", "");
  // Tiled 1.9 wrote "class"; 1.10 and older write "type".
  object.className = o.String("type", "");
  if (object.className.empty()) object.className = o.String("class", "");
  object.x = o.Float("x");
  object.y = o.Float("y");
  object.width = o.Float("width", 0);
  object.height = o.Float("height", 0);
  if (object.width < 0 || object.height < 0) o.Fail("negative object size");
  object.rotation = o.Float("rotation", 0);
  object.visible = o.Bool("visible", true);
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
    object.gid = o.Int<uint32_t>("gid");
  } else if (o.Has("text")) {
    object.shape = TiledShape::Text;
  }
  object.properties = ReadProperties(o);
  return object;
}

void ReadTileData(const JsonReader& l, TiledLayer& layer) {
  if (l.Has("chunks")) l["chunks"].Fail("infinite maps (chunked tile layers) are not supported");
  const std::string encoding = l.String("encoding", "csv");
  if (encoding != "csv")
    l["encoding"].Fail(fmt::format(
        "tile layer '{}' uses the '{}' encoding; save the map with the CSV tile layer format",
        layer.name, encoding));
  layer.width = l.Int<int32_t>("width");
  layer.height = l.Int<int32_t>("height");
  if (layer.width < 0 || layer.height < 0) l.Fail("negative tile layer size");
  JsonReader data = l["data"];
  if (!data.IsArray()) data.FailExpected("an array of tile ids");
  const size_t expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
  if (data.Size() != expected)
    data.Fail(fmt::format("expected {}x{} = {} tile ids, got {}", layer.width, layer.height,
                          expected, data.Size()));
  layer.data.reserve(expected);
  for (const JsonReader& gid : data.Items()) layer.data.push_back(gid.Int<uint32_t>());
}

TiledLayer ReadLayer(const JsonReader& l) {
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
    if (auto objects = l.Optional("objects")) layer.objects = objects->List(ReadObject);
  } else if (type == "group") {
    layer.kind = TiledLayerKind::Group;
    if (auto layers = l.Optional("layers")) layer.layers = layers->List(ReadLayer);
  } else if (type == "imagelayer") {
    layer.kind = TiledLayerKind::Image;
  } else {
    l["type"].Fail(fmt::format("unknown layer type '{}'", type));
  }
  return layer;
}

TiledTileset ReadTileset(const JsonReader& t) {
  TiledTileset tileset;
  tileset.firstGid = t.Int<uint32_t>("firstgid");
  tileset.source = t.String("source", "");
  tileset.name = t.String("name", "");
  return tileset;
}

}  // namespace

const TiledProperty* FindProperty(const std::vector<TiledProperty>& properties,
                                  std::string_view name) {
  for (const auto& p : properties)
    if (p.name == name) return &p;
  return nullptr;
}

TiledMap ParseTiledMap(const JsonReader& root, std::string_view fallbackName) {
  if (!root.IsObject()) root.FailExpected("a Tiled map object");
  if (root.Has("type") && root.String("type") != "map")
    root["type"].Fail(fmt::format("expected a Tiled map, got a '{}' file", root.String("type")));
  const std::string orientation = root.String("orientation");
  if (orientation != "orthogonal")
    root["orientation"].Fail(
        fmt::format("orientation '{}' is not supported; only orthogonal maps load", orientation));
  if (root.Bool("infinite", false))
    root["infinite"].Fail("infinite maps are not supported; save the map as a fixed size");

  TiledMap map;
  map.file = root.file();
  map.width = root.Int<int32_t>("width");
  map.height = root.Int<int32_t>("height");
  if (map.width <= 0 || map.height <= 0) root.Fail("map size must be positive");
  map.tileWidth = root.Int<int32_t>("tilewidth");
  map.tileHeight = root.Int<int32_t>("tileheight");
  if (map.tileWidth <= 0 || map.tileHeight <= 0) root.Fail("tile size must be positive");
  map.properties = ReadProperties(root);
  if (const TiledProperty* name = FindProperty(map.properties, "name");
      name && name->type == TiledPropertyType::String &&
      !std::get<std::string>(name->value).empty())
    map.name = std::get<std::string>(name->value);
  else
    map.name = std::string(fallbackName);
  if (auto layers = root.Optional("layers")) map.layers = layers->List(ReadLayer);
  if (auto tilesets = root.Optional("tilesets")) map.tilesets = tilesets->List(ReadTileset);
  return map;
}

TiledMap LoadTiledMap(const std::filesystem::path& path) {
  return ParseTiledMap(LoadJsonFile(path), path.stem().string());
}

}  // namespace engine::assets
