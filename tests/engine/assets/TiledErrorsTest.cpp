// What a broken or hostile map does: a ContentError naming the file and the place, never a
// crash, an overflow or a huge allocation.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/TiledMap.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;

// Encodes three bytes as four digits of six bits each. The bytes 1, 0, 0 make n = 65536, whose
// six-bit groups are 0, 16, 0 and 0, giving "AQAA". Empty input gives empty output.
std::string Base64(const std::string& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() is unsigned: size() - 2 would wrap round for inputs
  // shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n =
        (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
  }
  // One byte is left over: 8 bits need two digits, and two padding signs fill the group of four. A
  // last byte 1 becomes "AQ==".
  if (i + 1 == bytes.size()) {
    const uint32_t n = uint8_t(bytes[i]) << 16;
    out = out + kDigits[n >> 18] + kDigits[(n >> 12) & 63] + "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out = out + kDigits[n >> 18] + kDigits[(n >> 12) & 63] + kDigits[(n >> 6) & 63] + "=";
  }
  return out;
}

// Compresses in one call, with a zlib or a gzip wrapper. Adding 16 to the window bits is how zlib
// is asked for the gzip header and trailer, and StatingEightBytes rewrites the end of that
// trailer.
std::string Deflate(const std::string& raw, bool gzip) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size for the initialised stream, wrapper included, so the
  // single Z_FINISH call below has room to write everything.
  std::string out(deflateBound(&s, raw.size()) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  s.avail_in = static_cast<uInt>(raw.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// `streamed`: as a compressor writes it that does not know the size beforehand, with a window of
// 2^`windowLog` bytes (0: its default).
std::string Zstd(const std::string& raw, bool streamed = false, int windowLog = 0) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
  // With the flag off the frame header carries no content size, so a reader learns of the excess
  // only while unpacking.
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_contentSizeFlag, streamed ? 0 : 1);
  // A log of 27 makes the frame ask for a window of 134217728 bytes, far above the 2097152 that
  // the expected message names as the limit.
  ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, windowLog);
  std::string out(ZSTD_compressBound(raw.size()), '\0');
  ZSTD_inBuffer in{raw.data(), raw.size(), 0};
  ZSTD_outBuffer packed{out.data(), out.size(), 0};
  // Given in pieces, the compressor cannot fit the frame to the size.
  if (streamed) ZSTD_compressStream2(context.get(), &packed, &in, ZSTD_e_continue);
  // Takes in whatever input is left and closes the frame. When this is the first call, the
  // compressor sees the whole input at once and so knows the size to state.
  ZSTD_compressStream2(context.get(), &packed, &in, ZSTD_e_end);
  out.resize(packed.pos);
  return out;
}

// The gzip stream's closing size replaced by the 8 bytes a 2 x 1 layer holds.
std::string StatingEightBytes(std::string gzip) {
  // A gzip stream ends with the unpacked size in four bytes, low byte first. \10 is octal for 8,
  // and the explicit length is needed because the string would otherwise stop at the first zero
  // byte.
  gzip.replace(gzip.size() - 4, 4, std::string("\10\0\0\0", 4));
  return gzip;
}

// Two tiles of a four-tile tileset, as little-endian ids.
const std::string kTwoTiles("\1\0\0\0\2\0\0\0", 8);
// Far more than the 8 bytes a 2 x 1 layer holds: a megabyte of zeros squeezed small.
const std::string kBomb(1 << 20, '\0');

// Builds a JSON map from raw fragments without checking them, so a case can break any of the
// three. Layers come without their brackets, tilesets with them. The default tileset covers gids 1
// to 4, so 99 has no owner, and neither has 2147483653, which is a flip flag in the top bit plus
// gid 5.
std::string Map(const std::string& layers, const std::string& tilesets = R"([{"firstgid": 1,
    "name": "a", "tilewidth": 8, "tileheight": 8, "tilecount": 4, "columns": 2}])",
                const std::string& size = R"("width": 2, "height": 1)") {
  return R"({"orientation": "orthogonal", )" + size +
         R"(, "tilewidth": 8, "tileheight": 8, "tilesets": )" + tilesets + R"(, "layers": [)" +
         layers + "]}";
}

// data is pasted as a JSON value, an array or a string with its own quotes. extra lands in front
// of the "data" key, so it has to end in a comma when it is not empty.
std::string Floor(const std::string& data, const std::string& extra = "") {
  return R"({"type": "tilelayer", "name": "Floor", "width": 2, "height": 1, )" + extra +
         R"("data": )" + data + "}";
}

// The bytes are encoded as given, so cut or damaged compressed data reaches the decompressor
// behind well-formed base64.
std::string Base64Floor(const std::string& bytes, const char* compression) {
  return Floor("\"" + Base64(bytes) + "\"",
               std::string(R"("encoding": "base64", "compression": ")") + compression + "\", ");
}

std::string Objects(const std::string& objects) {
  return R"({"type": "objectgroup", "name": "Things", "objects": [)" + objects + "]}";
}

// Grows the opening and closing halves together: Groups(2) is a group holding a group with no
// layers. The 40 levels used below exceed the limit of 32.
std::string Groups(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"type": "group", "name": "g", "layers": [)";
    close += "]}";
  }
  return open + close;
}

std::string Tmx(const std::string& data, const std::string& extra = "") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="a" tilewidth="8" tileheight="8" tilecount="4" columns="2"/>
 )" + extra +
         R"(<layer id="1" name="Floor" width="2" height="1">
  )" + data +
         R"(
 </layer>
</map>
)";
}

// Takes each character's length from its lead byte: 0xC3 shifted right by 5 is 6, so it starts a
// two-byte character. A byte that cannot lead, such as 0xFF or a stray continuation byte, gets
// length 0 and fails.
bool ValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    // This comes before the loop below so that a character cut off by the end of the text is
    // refused without reading past it.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

struct File {
  const char* path;
  std::string text;
};

// One broken map and the error it must give. starts has to open the message, while says may occur
// anywhere in it. files has a default, so cases that need only a map leave it out.
struct Case {
  const char* what;
  std::string map;
  const char* name;    // the map's file in the content folder
  std::string starts;  // file and place
  std::string says;    // the problem
  std::vector<File> files = {};
};

class TiledErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running at the same time apart. Removing the
    // folder first clears what a run that ended before TearDown may have left under the same name.
    content_ = fs::temp_directory_path() /
               ("emberveil_tiled_errors_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(content_);
    fs::create_directories(content_ / "maps");
  }
  void TearDown() override { fs::remove_all(content_); }

  // Replaces an existing file. Binary mode keeps the bytes exact, and the temporary stream is
  // closed at the end of the statement, so the file is complete before it is loaded.
  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((content_ / relative).parent_path());
    std::ofstream(content_ / relative, std::ios::binary) << text;
  }

  fs::path content_;
};

// Each map in the table has to throw a ContentError whose message starts with the right place,
// tells the problem and is valid UTF-8 even where the input is not.
TEST_F(TiledErrors, NameTheFileAndThePlace) {
  const std::string csvTileset = R"([{"firstgid": 1, "source": "../tilesets/a.tsx"}])";
  const std::string tsx = R"(<?xml version="1.0"?>
<tileset name="a" tilewidth="8" tileheight="8" tilecount="4" columns="2"/>)";
  // Filler that sets a two-byte character across the end of an excerpt. In the TMX case 30 + 9 =
  // 39 bytes stand before it, and the expected text stops after those 39, without half a
  // character.
  const std::string utf8(30, 'x');
  // The sizes follow from the 2 x 1 layer: two ids of 4 bytes make the expected 8, and kTwoTiles
  // twice makes 16. 4294967296 is 2^32, the first id too large for 32 bits. A map of 65536 x 65536
  // also has 2^32 tiles, a product that would wrap to 0 in 32 bits and slip under the limit of
  // 16777216. Of the overlapping tilesets, the first covers gids 1 to 4 and the second starts at
  // 3.
  const Case cases[] = {
      // Tile data.
      {"base64 cut short", Map(Floor(R"("AQAAAAIAAA")", R"("encoding": "base64", )")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: layer 'Floor': ", "base64 data is cut short"},
      {"base64 of the wrong size", Map(Base64Floor(kTwoTiles + kTwoTiles, "")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: layer 'Floor': ", "holds 16 bytes, expected 8"},
      {"zlib bomb", Map(Base64Floor(Deflate(kBomb, false), "zlib")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: layer 'Floor': ", "inflates past the 8 bytes"},
      {"gzip bomb", Map(Base64Floor(Deflate(kBomb, true), "gzip")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "gzip data ends stating 1048576 bytes, expected 8"},
      {"gzip bomb stating the layer's size",
       Map(Base64Floor(StatingEightBytes(Deflate(kBomb, true)), "gzip")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "inflates past the 8 bytes"},
      {"zstd bomb", Map(Base64Floor(Zstd(kBomb), "zstd")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "zstd data declares 1048576 bytes, expected 8"},
      {"zstd bomb of no stated size", Map(Base64Floor(Zstd(kBomb, true), "zstd")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "inflates past the 8 bytes"},
      {"zstd asking for a huge window", Map(Base64Floor(Zstd(kTwoTiles, true, 27), "zstd")),
       "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "zstd data asks for a window larger than the 2097152 bytes"},
      {"zstd cut short", Map(Base64Floor(Zstd(kTwoTiles, true).substr(0, 10), "zstd")),
       "maps/m.tmj", "maps/m.tmj: /layers/0/data: ", "zstd data is cut short"},
      {"zlib cut short", Map(Base64Floor(Deflate(kTwoTiles, false).substr(0, 6), "zlib")),
       "maps/m.tmj", "maps/m.tmj: /layers/0/data: ", "zlib data is cut short"},
      {"zlib too short", Map(Base64Floor(Deflate(kTwoTiles.substr(0, 4), false), "zlib")),
       "maps/m.tmj", "maps/m.tmj: /layers/0/data: ", "inflates to 4 bytes, expected 8"},
      {"zstd damaged", Map(Base64Floor("not zstd at all", "zstd")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "zstd data is damaged"},
      {"unknown compression", Map(Base64Floor(kTwoTiles, "lzma")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/compression: ", "unknown compression 'lzma'"},
      {"too few CSV ids", Map(Floor("[1]")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "expected 2x1 = 2 tile ids, got 1"},
      {"negative CSV id", Map(Floor("[1, -3]")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data/1: ", "integer -3 is out of range"},
      {"id past 32 bits", Map(Floor("[1, 4294967296]")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data/1: ", "out of range"},
      // Gids against the tilesets.
      {"gid in no tileset", Map(Floor("[1, 99]")), "maps/m.tmj", "maps/m.tmj: /layers/0/data: ",
       "layer 'Floor', cell (column 1, row 0): gid 99 belongs to no tileset"},
      {"flagged gid in no tileset", Map(Floor("[2147483653, 1]")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/data: ", "cell (column 0, row 0): gid 5 belongs to no tileset"},
      {"firstgid 0",
       Map(Floor("[1, 1]"), R"([{"firstgid": 0, "name": "a", "tilewidth": 8, "tileheight": 8,
                                 "tilecount": 4}])"),
       "maps/m.tmj", "maps/m.tmj: /tilesets/0: ", "tileset 'a' has firstgid 0"},
      {"overlapping tilesets",
       Map(Floor("[1, 1]"), R"([{"firstgid": 1, "name": "a", "tilewidth": 8, "tileheight": 8,
          "tilecount": 4}, {"firstgid": 3, "name": "b", "tilewidth": 8, "tileheight": 8,
          "tilecount": 4}])"),
       "maps/m.tmj", "maps/m.tmj: /tilesets/1: ", "overlaps tileset 'a' (gids 1-4)"},
      {"missing tileset file", Map(Floor("[1, 1]"), csvTileset), "maps/m.tmj",
       "maps/m.tmj: /tilesets/0/source: ", "cannot read tileset '../tilesets/a.tsx'"},
      {"tileset out of the content folder",
       Map(Floor("[1, 1]"), R"([{"firstgid": 1, "source": "../../../etc/passwd"}])"), "maps/m.tmj",
       "maps/m.tmj: /tilesets/0/source: ", "leads out of the folder"},
      {"broken tileset file",
       Map(Floor("[1, 1]"), csvTileset),
       "maps/m.tmj",
       "maps/m.tmj: /tilesets/0/source: ",
       "tilesets/a.tsx:2: 'tilecount' must be an integer",
       {{"tilesets/a.tsx", R"(<?xml version="1.0"?>
<tileset name="a" tilewidth="8" tileheight="8" tilecount="four" columns="2"/>)"}}},
      {"tile object in no tileset",
       Map(Objects(R"({"id": 7, "name": "lamp", "gid": 40, "x": 0, "y": 0})")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/objects/0: ", "object 7 'lamp': gid 40 belongs to no tileset"},
      // Templates.
      {"missing template", Map(Objects(R"({"id": 1, "template": "chest.tx", "x": 0, "y": 0})")),
       "maps/m.tmj",
       "maps/m.tmj: /layers/0/objects/0/template: ", "cannot read template 'chest.tx'"},
      {"template tile from a tileset the map lacks",
       Map(Objects(R"({"id": 1, "template": "lamp.tj", "x": 0, "y": 0})")),
       "maps/m.tmj",
       "maps/m.tmj: /layers/0/objects/0: ",
       "tileset 'tilesets/b.tsx', which the map does not use",
       {{"maps/lamp.tj", R"({"type": "template", "tileset": {"firstgid": 1,
           "source": "../tilesets/b.tsx"}, "object": {"gid": 1, "width": 8, "height": 8}})"}}},
      // Sizes and nesting.
      {"layer larger than its map",
       Map(R"({"type": "tilelayer", "name": "Floor", "width": 3, "height": 1,
               "data": [1, 1, 1]})"),
       "maps/m.tmj", "maps/m.tmj: /layers/0: ",
       "layer 'Floor': tile layer of 3 x 1 is larger than its map of 2 x 1"},
      {"map past the tile limit", Map("", "[]", R"("width": 65536, "height": 65536)"), "maps/m.tmj",
       "maps/m.tmj: /: ", "larger than the limit of 16777216 tiles"},
      {"size past 32 bits", Map("", "[]", R"("width": 4294967296, "height": 1)"), "maps/m.tmj",
       "maps/m.tmj: /: ", "larger than the limit"},
      {"number overflow", Map("", "[]", R"("width": 1e999, "height": 1)"), "maps/m.tmj",
       "maps/m.tmj:1:", "number overflow"},
      {"file cut inside a character", "{\"orientation\": \"orthogon\xc3", "maps/m.tmj",
       "maps/m.tmj:1:", "ill-formed UTF-8 byte; last read: '\"orthogon\\xC3'"},
      {"groups nested too deep", Map(Groups(40)), "maps/m.tmj", "maps/m.tmj: /layers/0/layers/0/",
       "groups nested deeper than 32 levels"},
      {"JSON nested too deep", std::string(100000, '['), "maps/m.tmj", "maps/m.tmj: /0/0/0/",
       "nested deeper than 128 levels"},
      // Objects and layers as before.
      {"string for a number", Map(Objects(R"({"id": 1, "x": "12", "y": 0})")), "maps/m.tmj",
       "maps/m.tmj: /layers/0/objects/0/x: ", "expected a number, got a string \"12\""},
      {"excerpt cut inside a character",
       Map(Objects(R"({"id": 1, "y": 0, "x": ")" + utf8 +
                   "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\"}")),
       "maps/m.tmj", "maps/m.tmj: /layers/0/objects/0/x: ", "expected a number, got a string"},
      {"class property", Map(Objects(R"({"id": 1, "x": 0, "y": 0, "properties": [
          {"name": "stats", "type": "class", "value": {}}]})")),
       "maps/m.tmj",
       "maps/m.tmj: /layers/0/objects/0/properties/0/type: ", "property 'stats' has type 'class'"},
      {"unknown layer type", Map(R"({"type": "wanderlayer"})"), "maps/m.tmj",
       "maps/m.tmj: /layers/0/type: ", "unknown layer type 'wanderlayer'"},
      {"isometric", R"({"orientation": "isometric", "width": 1, "height": 1})", "maps/m.tmj",
       "maps/m.tmj: /orientation: ", "orientation 'isometric' is not supported"},
      // The XML form.
      {"TMX gid in no tileset", Tmx(R"(<data encoding="csv">1,99</data>)"), "maps/m.tmx",
       "maps/m.tmx:5: ", "layer 'Floor', cell (column 1, row 0): gid 99 belongs to no tileset"},
      {"TMX CSV id past 32 bits", Tmx(R"(<data encoding="csv">1,
4294967296</data>)"),
       "maps/m.tmx", "maps/m.tmx:5: ", "cell (column 1, row 0): tile id is out of range"},
      {"TMX base64 cut short", Tmx(R"(<data encoding="base64">AQAAAAIAAA</data>)"), "maps/m.tmx",
       "maps/m.tmx:5: ", "layer 'Floor': base64 data is cut short"},
      {"TMX zlib bomb",
       Tmx(R"(<data encoding="base64" compression="zlib">)" + Base64(Deflate(kBomb, false)) +
           "</data>"),
       "maps/m.tmx", "maps/m.tmx:5: ", "inflates past the 8 bytes"},
      {"TMX groups nested too deep",
       [] {
         std::string open, close;
         for (int i = 0; i < 40; ++i) open += "<group name=\"g\">", close += "</group>";
         return Tmx(R"(<data encoding="csv">1,1</data>)", open + close);
       }(),
       "maps/m.tmx", "maps/m.tmx:4: ", "groups nested deeper than 32 levels"},
      {"TMX excerpt cut inside a character",
       Tmx(R"(<data encoding="csv">1,1</data>)", "<objectgroup><object id=\"1\" y=\"0\" x=\"" +
                                                     utf8 + "012345678\xc3\xa9\"/></objectgroup>"),
       "maps/m.tmx", "maps/m.tmx:4: ", "got '" + utf8 + "012345678...'"},
      {"TMX name not UTF-8",
       [] {
         // Gid 9 lies past the tileset's 1 to 4, and that error quotes the layer name, the first
         // "Floor" in the text. 0xFF never occurs in UTF-8, so the message must spell it out as
         // \xFF.
         std::string map = Tmx(R"(<data encoding="csv">1,9</data>)");
         return map.replace(map.find("Floor"), 5, "Fl\xFFor");
       }(),
       "maps/m.tmx", "maps/m.tmx:5: ", "layer 'Fl\\xFFor'"},
      {"TMX syntax", Tmx("<data encoding=\"csv\">1,1</dta>"), "maps/m.tmx",
       "maps/m.tmx:5: ", "mismatch"},
      {"TMX missing tileset",
       R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
<tileset firstgid="1" source="nowhere.tsx"/></map>)",
       "maps/m.tmx", "maps/m.tmx:2: ", "cannot read tileset 'nowhere.tsx'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The extra files must be in place before the load, which follows the map's references to
    // them.
    for (const File& file : c.files) Write(file.path, file.text);
    Write(c.name, c.map);
    try {
      LoadTiledMap(content_ / c.name, content_);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      std::string message = e.what();
      // Files are named as the caller wrote the map's path.
      const std::string root = content_.string() + "/";
      // rfind with position 0 matches at the start alone, a prefix test. Cutting the temporary
      // folder off lets the table hold relative paths.
      if (message.rfind(root, 0) == 0) message = message.substr(root.size());
      EXPECT_EQ(message.rfind(c.starts, 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_TRUE(ValidUtf8(message)) << message;
    }
    // A later case must not find this one's files: a reference meant to be missing would then
    // resolve.
    for (const File& file : c.files) fs::remove(content_ / file.path);
  }
}

}  // namespace
}  // namespace engine::assets
