// Tiled's XML forms: maps (.tmx), tilesets (.tsx) and object templates (.tx).
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <pugixml.hpp>

#include "engine/assets/ContentError.h"
#include "engine/assets/TextExcerpt.h"
#include "engine/assets/TileData.h"
#include "engine/assets/TiledParse.h"

namespace engine::assets::tiled {

namespace {

// One parsed XML file and its checked reading: every error names the file and the line.
class XmlFile {
 public:
  // Keeps a view of the text and a reference to the file, so both must outlive this object. The
  // encoding is fixed to UTF-8 so that the parser's offsets count the same bytes as `text`, which
  // Throw needs to find the line.
  XmlFile(std::string_view text, const SourceFile& file, const char* rootName)
      : text_(text), file_(file) {
    const pugi::xml_parse_result result =
        document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
      Throw(static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)), result.description());
    root = document_.child(rootName);
    if (!root)
      Throw(0, fmt::format("expected a <{}> element, got <{}>", rootName,
                           document_.document_element().name()));
  }

  pugi::xml_node root;

  [[noreturn]] void Fail(const pugi::xml_node& node, std::string_view message) const {
    Throw(static_cast<size_t>(std::max<ptrdiff_t>(node.offset_debug(), 0)), message);
  }

  bool Has(const pugi::xml_node& node, const char* name) const {
    // empty() on a pugixml attribute means that it does not exist, not that its text is empty. So
    // name="" counts as present, and an object can use it to override its template's name with
    // nothing.
    return !node.attribute(name).empty();
  }

  // The fallback replaces only a missing attribute; one that is present but empty gives "".
  std::string String(const pugi::xml_node& node, const char* name,
                     std::string_view fallback) const {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? std::string(a.value()) : std::string(fallback);
  }

  // The form without a fallback makes the attribute mandatory. The two overloads differ only in
  // the number of integers passed, so dropping one argument silently changes the meaning of the
  // rest.
  int64_t Int(const pugi::xml_node& node, const char* name, int64_t min, int64_t max) const {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) Fail(node, fmt::format("<{}> needs the attribute '{}'", node.name(), name));
    return ParseInt(node, name, a.value(), min, max);
  }
  // The fallback is returned as it is, without a check against min and max.
  int64_t Int(const pugi::xml_node& node, const char* name, int64_t fallback, int64_t min,
              int64_t max) const {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? ParseInt(node, name, a.value(), min, max) : fallback;
  }
  int32_t NonNegative(const pugi::xml_node& node, const char* name) const {
    return static_cast<int32_t>(Int(node, name, 0, 0, INT32_MAX));
  }

  float Float(const pugi::xml_node& node, const char* name, float fallback) const {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? ParseFloat(node, name, a.value()) : fallback;
  }
  float Float(const pugi::xml_node& node, const char* name) const {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) Fail(node, fmt::format("<{}> needs the attribute '{}'", node.name(), name));
    return ParseFloat(node, name, a.value());
  }

  bool Flag(const pugi::xml_node& node, const char* name, bool fallback) const {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    // The two numbers are the range, not a fallback. Only 0 and 1 are accepted, so "true" is an
    // error here, while boolean custom properties are spelled true and false.
    return Int(node, name, 0, 1) == 1;
  }

  // The whole text must be the number, so "12px" and " 12" both fail. Parsing goes through double
  // so that a value too large for float is caught before the cast, and isfinite refuses the "inf"
  // and "nan" that from_chars accepts.
  float ParseFloat(const pugi::xml_node& node, std::string_view what, std::string_view text) const {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::abs(value) > 3.4e38)
      Fail(node, fmt::format("'{}' must be a number, got '{}'", what, Excerpt(text)));
    return static_cast<float>(value);
  }

 private:
  int64_t ParseInt(const pugi::xml_node& node, std::string_view name, std::string_view text,
                   int64_t min, int64_t max) const {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text and a number too large for 64 bits both end up here, before the caller's range
    // is looked at.
    if (error != std::errc() || end != text.data() + text.size())
      Fail(node, fmt::format("'{}' must be an integer, got '{}'", name, Excerpt(text)));
    if (value < min || value > max)
      Fail(node, fmt::format("'{}' is {}, out of range [{}, {}]", name, value, min, max));
    return value;
  }

  [[noreturn]] void Throw(size_t offset, std::string_view message) const {
    // The line is one plus the newlines before the offset. The clamp keeps the count inside the
    // text if the offset lies past its end.
    offset = std::min(offset, text_.size());
    const size_t line =
        1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + offset, '\n'));
    // The parser does not check UTF-8: names quoted from the file may be anything.
    throw ContentError(fmt::format("{}:{}: {}", file_.shown, line, PrintableText(message)));
  }

  std::string_view text_;
  const SourceFile& file_;
  pugi::xml_document document_;
};

TiledProperty ReadProperty(const XmlFile& xml, const pugi::xml_node& p) {
  TiledProperty property;
  property.name = xml.String(p, "name", "");
  // A property without a type is a string.
  const std::string type = xml.String(p, "type", "string");
  // Text with line breaks is the element's content rather than an attribute.
  const std::string value =
      xml.Has(p, "value") ? xml.String(p, "value", "") : std::string(p.text().get());
  if (type == "bool") {
    if (value != "true" && value != "false")
      xml.Fail(p, fmt::format("property '{}' must be true or false, got '{}'", property.name,
                              Excerpt(value)));
    property.type = TiledPropertyType::Bool;
    property.value = value == "true";
  } else if (type == "int" || type == "object") {
    property.type = type == "int" ? TiledPropertyType::Int : TiledPropertyType::Object;
    // Goes back to the attribute instead of using `value`, so a number has to be written as an
    // attribute and a missing one is reported by name.
    property.value = xml.Int(p, "value", INT64_MIN, INT64_MAX);
  } else if (type == "float") {
    property.type = TiledPropertyType::Float;
    // Kept as a double instead of going through ParseFloat, which would round it to float.
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
      xml.Fail(p, fmt::format("property '{}' must be a number", property.name));
    property.value = number;
  } else if (type == "string" || type == "color" || type == "file") {
    property.type = type == "string"  ? TiledPropertyType::String
                    : type == "color" ? TiledPropertyType::Color
                                      : TiledPropertyType::File;
    property.value = value;
  } else {
    xml.Fail(p, fmt::format("property '{}' has type '{}', which maps do not support here",
                            property.name, type));
  }
  return property;
}

std::vector<TiledProperty> ReadProperties(const XmlFile& xml, const pugi::xml_node& owner) {
  std::vector<TiledProperty> properties;
  // Without a <properties> element the null node has no children, so the list is simply empty.
  // File order is kept.
  for (const pugi::xml_node& p : owner.child("properties").children("property"))
    properties.push_back(ReadProperty(xml, p));
  return properties;
}

// Reads pairs such as "0,0 16,0 16,8", which gives three points. A missing attribute reads as
// empty text and then fails on the minimum.
std::vector<Vector2> ReadPoints(const XmlFile& xml, const pugi::xml_node& node, size_t minimum) {
  std::vector<Vector2> points;
  std::string_view text = node.attribute("points").value();
  while (!text.empty()) {
    const size_t space = text.find(' ');
    // When no space is left, find gives npos and substr takes the rest, so the last pair needs no
    // case of its own.
    std::string_view pair = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Repeated or trailing spaces leave empty pieces, which are not points.
    if (pair.empty()) continue;
    const size_t comma = pair.find(',');
    if (comma == std::string_view::npos)
      xml.Fail(node, fmt::format("point '{}' needs x,y", Excerpt(pair)));
    // Splits at the first comma only, so in "1,2,3" the second part is "2,3" and ParseFloat
    // refuses it.
    points.emplace_back(xml.ParseFloat(node, "points", pair.substr(0, comma)),
                        xml.ParseFloat(node, "points", pair.substr(comma + 1)));
  }
  if (points.size() < minimum)
    xml.Fail(node, fmt::format("needs at least {} points, has {}", minimum, points.size()));
  return points;
}

// `fields` receives a bit for each thing the element states itself, which is how ApplyTemplate
// tells a written default from a missing value: rotation="0" overrides the template, no rotation
// does not. `placed` is true for objects of a map, which must have an id and a position, and false
// for the object inside a template, where these default to 0.
TiledObject ReadObject(const XmlFile& xml, const pugi::xml_node& o, uint32_t& fields, bool placed) {
  TiledObject object;
  fields = 0;
  auto has = [&](const char* name, uint32_t field) {
    if (xml.Has(o, name)) fields |= field;
  };
  has("name", kFieldName);
  has("type", kFieldClass);
  has("class", kFieldClass);
  has("width", kFieldWidth);
  has("height", kFieldHeight);
  has("rotation", kFieldRotation);
  has("visible", kFieldVisible);
  has("gid", kFieldGid);
  // A rectangle has no child element to mark it, so a plain object leaves this bit clear and takes
  // the shape of its template, if it has one.
  for (const char* shape : {"point", "ellipse", "polygon", "polyline", "text"})
    if (o.child(shape)) fields |= kFieldShape;

  object.id = static_cast<int32_t>(placed ? xml.Int(o, "id", INT32_MIN, INT32_MAX)
                                          : xml.Int(o, "id", 0, INT32_MIN, INT32_MAX));
  object.name = xml.String(o, "name", "");
  object.className = xml.String(o, "type", "");
  // The class may be written as either attribute; a non-empty "type" wins over "class".
  if (object.className.empty()) object.className = xml.String(o, "class", "");
  object.x = placed ? xml.Float(o, "x") : xml.Float(o, "x", 0);
  object.y = placed ? xml.Float(o, "y") : xml.Float(o, "y", 0);
  object.width = xml.Float(o, "width", 0);
  object.height = xml.Float(o, "height", 0);
  if (object.width < 0 || object.height < 0) xml.Fail(o, "negative object size");
  object.rotation = xml.Float(o, "rotation", 0);
  object.visible = xml.Flag(o, "visible", true);
  // The first match decides, and the rest is not read. An object that matches nothing stays a
  // rectangle, which ApplyTemplate may still replace.
  if (o.child("point")) {
    object.shape = TiledShape::Point;
  } else if (o.child("ellipse")) {
    object.shape = TiledShape::Ellipse;
  } else if (auto polygon = o.child("polygon")) {
    object.shape = TiledShape::Polygon;
    // A closed polygon needs three points, an open polyline only two.
    object.points = ReadPoints(xml, polygon, 3);
  } else if (auto polyline = o.child("polyline")) {
    object.shape = TiledShape::Polyline;
    object.points = ReadPoints(xml, polyline, 2);
  } else if (xml.Has(o, "gid")) {
    object.shape = TiledShape::Tile;
    // The full 32-bit range is allowed because the high bits carry the flip flags. For a placed
    // object the id under them is checked later in ReadPlaced; here it may still use a template's
    // own numbering.
    object.gid = static_cast<uint32_t>(xml.Int(o, "gid", 0, UINT32_MAX));
  } else if (o.child("text")) {
    object.shape = TiledShape::Text;
  }
  // Properties have no bit in `fields`, as ApplyTemplate merges them one by one by name.
  object.properties = ReadProperties(xml, o);
  return object;
}

// Serves both embedded tilesets and tileset files. `file` must be the file that holds the element,
// since image paths are taken relative to it. firstGid and source are not set here; they belong to
// the map's reference, and ReadTileset fills them in.
TiledTileset ReadTilesetBody(const XmlFile& xml, const pugi::xml_node& t, const SourceFile& file,
                             Context& context) {
  TiledTileset tileset;
  tileset.name = xml.String(t, "name", "");
  tileset.tileWidth = xml.NonNegative(t, "tilewidth");
  tileset.tileHeight = xml.NonNegative(t, "tileheight");
  tileset.tileCount = xml.NonNegative(t, "tilecount");
  tileset.columns = xml.NonNegative(t, "columns");
  tileset.margin = xml.NonNegative(t, "margin");
  tileset.spacing = xml.NonNegative(t, "spacing");
  if (const pugi::xml_node image = t.child("image")) {
    tileset.image = context.ImagePath(file, xml.String(image, "source", ""));
    tileset.imageWidth = xml.NonNegative(image, "width");
    tileset.imageHeight = xml.NonNegative(image, "height");
  }
  for (const pugi::xml_node& tile : t.children("tile")) {
    TiledTile out;
    // Ids cannot be negative, and the highest one counts: it can raise GidCount above tilecount.
    out.id = xml.NonNegative(tile, "id");
    out.className = xml.String(tile, "type", "");
    if (out.className.empty()) out.className = xml.String(tile, "class", "");
    if (const pugi::xml_node image = tile.child("image"))
      out.image = context.ImagePath(file, xml.String(image, "source", ""));
    out.properties = ReadProperties(xml, tile);
    tileset.tiles.push_back(std::move(out));
  }
  // Puts the tiles in the order by id that TiledTileset promises, whatever their order in the
  // file.
  std::sort(tileset.tiles.begin(), tileset.tiles.end(),
            [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
  tileset.properties = ReadProperties(xml, t);
  return tileset;
}

// Reads one map and is then used up. map_ and files_ grow together, one entry per tileset, because
// ApplyTemplate turns an index in files_ into an index in map_.tilesets. The XmlFile, SourceFile
// and Context are held by reference and must outlive the reader.
class MapReader {
 public:
  MapReader(const XmlFile& xml, const SourceFile& file, Context& context)
      : xml_(xml), file_(file), context_(context) {}

  // The order matters: layers are checked against the map's size and tilesets, and their objects
  // are matched to the tileset files, so layers come last.
  TiledMap Read() {
    const pugi::xml_node root = xml_.root;
    const std::string orientation = xml_.String(root, "orientation", "");
    if (orientation != "orthogonal")
      xml_.Fail(root, fmt::format("orientation '{}' is not supported; only orthogonal maps load",
                                  orientation));
    if (xml_.Flag(root, "infinite", false))
      xml_.Fail(root, "infinite maps are not supported; save the map as a fixed size");
    map_.file = file_.shown;
    // Read with the full 64-bit range so that CheckMapSize gets to report a bad size in terms of
    // the map limits. Once it passes, both sides fit in 32 bits.
    const int64_t width = xml_.Int(root, "width", INT64_MIN, INT64_MAX);
    const int64_t height = xml_.Int(root, "height", INT64_MIN, INT64_MAX);
    if (auto problem = CheckMapSize(width, height)) xml_.Fail(root, *problem);
    map_.width = static_cast<int32_t>(width);
    map_.height = static_cast<int32_t>(height);
    // Unlike a tileset's tile size, which may be missing or 0, the map's must be at least 1.
    map_.tileWidth = static_cast<int32_t>(xml_.Int(root, "tilewidth", 1, INT32_MAX));
    map_.tileHeight = static_cast<int32_t>(xml_.Int(root, "tileheight", 1, INT32_MAX));
    map_.properties = ReadProperties(xml_, root);
    // Only a non-empty property of type string counts; the type is tested before std::get, which
    // would throw on another kind of value. Otherwise "maps/town.tmx" is named "town".
    if (const TiledProperty* name = FindProperty(map_.properties, "name");
        name && name->type == TiledPropertyType::String &&
        !std::get<std::string>(name->value).empty())
      map_.name = std::get<std::string>(name->value);
    else
      map_.name = file_.relative.stem().string();

    // Kept in step with map_.tilesets, so that the index in a Problem leads back to the element
    // and its line.
    std::vector<pugi::xml_node> tilesetNodes;
    for (const pugi::xml_node& t : root.children("tileset")) {
      ReadTileset(t);
      tilesetNodes.push_back(t);
    }
    // Must pass before any layer is read, because the gid searches need tilesets that rise and do
    // not overlap.
    if (auto problem = CheckTilesets(map_.tilesets))
      xml_.Fail(tilesetNodes[problem->index], problem->message);
    map_.layers = ReadLayers(root, 0);
    // A member is not moved implicitly on return; without the move the whole map would be copied.
    return std::move(map_);
  }

 private:
  void ReadTileset(const pugi::xml_node& t) {
    // Accepts 32-bit values here; CheckTilesets then refuses 0 and anything that leaves the gid
    // range, with the tileset's name in the message.
    const uint32_t firstGid = static_cast<uint32_t>(xml_.Int(t, "firstgid", 0, UINT32_MAX));
    if (xml_.Has(t, "source")) {
      const std::string reference = xml_.String(t, "source", "");
      try {
        // Resolving and reading share one try, so a bad path and an error inside the tileset file
        // are both reported at this element, with the inner message at the end.
        SourceFile file = context_.Resolve(file_, reference);
        // Stores a copy of the cached tileset. The source and firstGid set below change only that
        // copy, so one file can be used twice at different gids.
        map_.tilesets.push_back(context_.Tileset(file));
        files_.push_back(file.relative.generic_string());
      } catch (const std::exception& e) {
        xml_.Fail(t, fmt::format("cannot read tileset '{}': {}", reference, e.what()));
      }
      map_.tilesets.back().source = reference;
    } else {
      map_.tilesets.push_back(ReadTilesetBody(xml_, t, file_, context_));
      // An embedded tileset has no file, but its empty entry keeps the later indices in files_
      // aligned.
      files_.emplace_back();
    }
    map_.tilesets.back().firstGid = firstGid;
  }

  std::vector<TiledLayer> ReadLayers(const pugi::xml_node& parent, int depth) {
    std::vector<TiledLayer> layers;
    // Walks all children instead of one kind at a time, because the order in which different kinds
    // of layers are mixed is the drawing order. Other elements, such as <tileset> and
    // <properties>, are passed over.
    for (const pugi::xml_node& l : parent.children()) {
      const std::string_view kind = l.name();
      if (kind == "layer" || kind == "objectgroup" || kind == "group" || kind == "imagelayer")
        layers.push_back(ReadLayer(l, kind, depth));
    }
    return layers;
  }

  TiledLayer ReadLayer(const pugi::xml_node& l, std::string_view kind, int depth) {
    TiledLayer layer;
    layer.id = static_cast<int32_t>(xml_.Int(l, "id", 0, INT32_MIN, INT32_MAX));
    layer.name = xml_.String(l, "name", "");
    layer.className = xml_.String(l, "class", "");
    layer.visible = xml_.Flag(l, "visible", true);
    layer.opacity = xml_.Float(l, "opacity", 1);
    layer.offset = Vector2(xml_.Float(l, "offsetx", 0), xml_.Float(l, "offsety", 0));
    layer.properties = ReadProperties(xml_, l);
    if (kind == "layer") {
      layer.kind = TiledLayerKind::Tiles;
      ReadTileData(l, layer);
    } else if (kind == "objectgroup") {
      layer.kind = TiledLayerKind::Objects;
      for (const pugi::xml_node& o : l.children("object")) layer.objects.push_back(ReadPlaced(o));
    } else if (kind == "group") {
      layer.kind = TiledLayerKind::Group;
      // Top-level groups have depth 0, so with a limit of 32 the depths 0 to 31 load and a group
      // inside the 32nd fails. This also bounds the recursion between ReadLayer and ReadLayers.
      if (depth >= kTiledMaxGroupDepth)
        xml_.Fail(l, fmt::format("groups nested deeper than {} levels", kTiledMaxGroupDepth));
      layer.layers = ReadLayers(l, depth + 1);
    } else {
      // For an image layer only the common attributes and properties are kept; its image is not
      // read.
      layer.kind = TiledLayerKind::Image;
    }
    return layer;
  }

  void ReadTileData(const pugi::xml_node& l, TiledLayer& layer) {
    const int64_t width = xml_.Int(l, "width", INT64_MIN, INT64_MAX);
    const int64_t height = xml_.Int(l, "height", INT64_MIN, INT64_MAX);
    // Comes before the casts and the product below: it rules out negative sizes and keeps the
    // number of tiles within the map's own.
    if (auto problem = CheckLayerSize(map_, width, height))
      xml_.Fail(l, fmt::format("{}: {}", LayerName(layer), *problem));
    layer.width = static_cast<int32_t>(width);
    layer.height = static_cast<int32_t>(height);
    const size_t tiles = static_cast<size_t>(width) * static_cast<size_t>(height);
    const pugi::xml_node data = l.child("data");
    if (!data) xml_.Fail(l, fmt::format("{} has no <data>", LayerName(layer)));
    // Chunks are looked for here as well, apart from the map's "infinite" flag, since they would
    // not fit the fixed grid read below.
    if (data.child("chunk"))
      xml_.Fail(data, "infinite maps (chunked tile layers) are not supported");
    // Both default to "", which stands for <tile> elements and for no compression.
    const std::string encoding = xml_.String(data, "encoding", "");
    const std::string compression = xml_.String(data, "compression", "");
    try {
      if (encoding.empty()) {
        // One <tile> element per cell, the oldest form.
        for (const pugi::xml_node& tile : data.children("tile")) {
          // Tested before adding, so the data never grows past the expected size. The index given
          // is the first cell too many: in a 4 x 2 layer that is 8, shown as column 0, row 2.
          if (layer.data.size() == tiles)
            throw TileDataError(fmt::format("more than {} tiles", tiles), tiles);
          // A <tile> without a gid is an empty cell.
          layer.data.push_back(static_cast<uint32_t>(xml_.Int(tile, "gid", 0, 0, UINT32_MAX)));
        }
        // Every cell must be written, empty ones too; a short list is not padded.
        if (layer.data.size() != tiles)
          throw TileDataError(fmt::format("expected {} tiles, got {}", tiles, layer.data.size()));
      } else if (encoding == "csv") {
        // A compression attribute on CSV is refused rather than ignored.
        if (!compression.empty()) xml_.Fail(data, "CSV tile data cannot be compressed");
        layer.data = ParseCsvTiles(data.text().get(), tiles);
      } else if (encoding == "base64") {
        auto kind = CompressionNamed(compression);
        if (!kind) xml_.Fail(data, fmt::format("unknown compression '{}'", compression));
        layer.data = DecodeBase64Tiles(data.text().get(), *kind, tiles);
      } else {
        xml_.Fail(data, fmt::format("{}: unknown encoding '{}'", LayerName(layer), encoding));
      }
    } catch (const TileDataError& e) {
      // Turns the index of a bad tile into a column and row, which are easier to find in the
      // editor: index 9 in a layer 4 wide is column 1, row 2. A layer may have width 0, so that is
      // excluded before dividing.
      if (e.tile != TileDataError::kNoTile && width > 0)
        xml_.Fail(data, fmt::format("{}, cell (column {}, row {}): {}", LayerName(layer),
                                    e.tile % static_cast<size_t>(width),
                                    e.tile / static_cast<size_t>(width), e.what()));
      xml_.Fail(data, fmt::format("{}: {}", LayerName(layer), e.what()));
    }
    // Runs after the try, so the ids are checked in the same way whichever encoding they came
    // from. CheckTiles already names the layer and the cell.
    if (auto problem = CheckTiles(map_, layer)) xml_.Fail(data, problem->message);
  }

  // Reads what the object states itself, fills the rest from its template, and checks the tile
  // last.
  TiledObject ReadPlaced(const pugi::xml_node& o) {
    uint32_t fields = 0;
    TiledObject object = ReadObject(xml_, o, fields, true);
    if (xml_.Has(o, "template")) {
      const std::string path = xml_.String(o, "template", "");
      const ObjectTemplate* from = nullptr;
      try {
        // Points into the Context's cache, so many objects can share a template that is read and
        // parsed once.
        from = &context_.Template(context_.Resolve(file_, path));
      } catch (const std::exception& e) {
        xml_.Fail(o, fmt::format("cannot read template '{}': {}", path, e.what()));
      }
      // files_ is complete by now, since all tilesets are read before the first layer.
      if (auto problem = ApplyTemplate(*from, fields, map_, files_, object)) xml_.Fail(o, *problem);
    }
    // Has to follow ApplyTemplate, which may be what makes the object a tile. It also catches a
    // template tile whose local id the map's tileset does not have.
    if (object.shape == TiledShape::Tile)
      if (auto problem = CheckGid(map_, object.gid))
        xml_.Fail(o, fmt::format("object {} '{}': {}", object.id, object.name, *problem));
    return object;
  }

  const XmlFile& xml_;
  const SourceFile& file_;
  Context& context_;
  TiledMap map_;
  std::vector<std::string> files_;
};

}  // namespace

TiledMap ReadXmlMap(std::string_view text, const SourceFile& file, Context& context) {
  const XmlFile xml(text, file, "map");
  // The reader holds references to `xml`, so `xml` is a named local that lives until Read returns.
  return MapReader(xml, file, context).Read();
}

TiledTileset ReadXmlTileset(std::string_view text, const SourceFile& file, Context& context) {
  const XmlFile xml(text, file, "tileset");
  // No map is involved, so firstGid keeps its default 0 and source stays empty.
  return ReadTilesetBody(xml, xml.root, file, context);
}

ObjectTemplate ReadXmlTemplate(std::string_view text, const SourceFile& file, Context& context) {
  const XmlFile xml(text, file, "template");
  ObjectTemplate out;
  const pugi::xml_node object = xml.root.child("object");
  if (!object) xml.Fail(xml.root, "a template needs an <object>");
  // With templates limited to one level, reading one never leads to another, so they cannot refer
  // to each other in a circle.
  if (xml.Has(object, "template")) xml.Fail(object, "a template cannot be made of a template");
  // The fields are kept with the template because ApplyTemplate needs to know whether the template
  // itself has a tile.
  out.object = ReadObject(xml, object, out.fields, false);
  // The tileset is only resolved to a path, not read. ApplyTemplate looks that path up among the
  // map's own tileset files, so both must be normalized in the same way.
  if (const pugi::xml_node tileset = xml.root.child("tileset")) {
    out.tilesetFirstGid = static_cast<uint32_t>(xml.Int(tileset, "firstgid", 0, UINT32_MAX));
    const std::string reference = xml.String(tileset, "source", "");
    try {
      out.tilesetFile = context.Resolve(file, reference).relative.generic_string();
    } catch (const std::exception& e) {
      xml.Fail(tileset, fmt::format("cannot use tileset '{}': {}", reference, e.what()));
    }
  }
  // Without the tileset there is no way to convert the template's gid into one of the map.
  if ((out.fields & kFieldGid) && out.tilesetFile.empty())
    xml.Fail(object, "a tile object in a template needs the template's tileset");
  // ApplyTemplate subtracts the firstgid from this gid without a sign, so a smaller gid would wrap
  // to a huge local id. With firstgid 1 this also refuses gid 0. The flip flags are masked off, or
  // they would hide a small id.
  if ((out.fields & kFieldGid) && (out.object.gid & kTiledGidMask) < out.tilesetFirstGid)
    xml.Fail(object, fmt::format("gid {} is below its tileset's firstgid {}",
                                 out.object.gid & kTiledGidMask, out.tilesetFirstGid));
  return out;
}

}  // namespace engine::assets::tiled
