/*
 * Feeds JSON text to ParseJson and LoadJsonFile and checks the values read and the wording of the
 * errors. Syntax, depth and packed-array errors come out of parsing itself, while type and
 * missing-field errors come from the JsonReader calls made later. ErrorOf turns a thrown
 * ContentError into its text, so that one table can hold many failing reads. Parse and read errors
 * begin with the source name, followed by a line and column or by a JSON pointer.
 */
#include "engine/assets/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace engine::assets {
namespace {

// The message of the ContentError `read` throws, or a note that it threw nothing.
std::string ErrorOf(const std::function<void()>& read) {
  // Only ContentError is caught; another exception type escapes and fails the test. The text for
  // no error matches no expected message, so a read that wrongly succeeds shows up as a mismatch.
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonReader, SyntaxErrorsNameFileLineAndColumn) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"{\"a\": 1,\n  \"b\": }", "items.json:2:8: "},
      {"[1, 2\n,\n", "items.json:3:1: "},
      {"", "items.json:1:1: "},
      {"{\"a\": \"unterminated}", "items.json:1:21: "},
      {"{\n\"a\": tru\n}", "items.json:2:9: "},  // the newline ends line 2, not starts line 3
      {"{\"a\": [1,\n 1e999]}", "items.json:2:6: number overflow parsing '1e999'"},
      {"[[[[[[[[[[1]]]]]]]]]]", "items.json: /0/0/0/0/0/0/0/0: nested deeper than 8 levels"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { ParseJson(c.text, "items.json", {.maxDepth = 8}); });
    // rfind from position 0 tests for a prefix, so wording after the listed part is left open,
    // except that the JSON library's own exception tag must not show through.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
}

TEST(JsonReader, TypeErrorsNameThePointerAndWhatWasExpected) {
  const JsonReader root = ParseJson(R"({
    "layers": [{}, {}, {"objects": [0, 1, 2, 3, 4, {"properties": [{"value": "fast", "a/b": 1}]}]}],
    "count": 2.5, "big": 300, "flag": 1,
    "long": "abcdefghijklmnopqrstuvwxyzabcdefghijklm\u00e9\u00e9"
  })",
                                    "map.tmj");
  struct Case {
    std::function<void()> read;
    const char* message;
  };
  // The / in the key "a/b" is written ~1 in the pointer, since a bare / would read as another
  // step. A missing field is reported at the object that lacks it, not at a pointer of its own.
  const Case cases[] = {
      {[&] { root["layers"].At(2)["objects"].At(5)["properties"].At(0).Double("value"); },
       "map.tmj: /layers/2/objects/5/properties/0/value: expected a number, got a string \"fast\""},
      {[&] { root["layers"].At(2)["objects"].At(5)["properties"].At(0).String("a/b"); },
       "map.tmj: /layers/2/objects/5/properties/0/a~1b: expected a string, got an integer 1"},
      {[&] { root.Int<int32_t>("count"); },
       "map.tmj: /count: expected an integer, got a number 2.5"},
      {[&] { root.Int<uint8_t>("big"); }, "map.tmj: /big: integer 300 is out of range [0, 255]"},
      {[&] { root.Bool("flag", false); }, "map.tmj: /flag: expected a boolean, got an integer 1"},
      {[&] { root["layers"].At(0).String("name"); }, "map.tmj: /layers/0: missing field 'name'"},
      {[&] { root["layers"].At(3); }, "map.tmj: /layers: no element 3 in an array of 3"},
      {[&] { root["count"].Items(); }, "map.tmj: /count: expected an array, got a number 2.5"},
      {[&] { root["layers"].String("x"); }, "map.tmj: /layers: expected an object, got an array"},
      // The excerpt stops before a character it would cut in two.
      {[&] { root.Int("long"); },
       "map.tmj: /long: expected an integer, got a string "
       "\"abcdefghijklmnopqrstuvwxyzabcdefghijklm...\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
}

TEST(JsonReader, PackedArraysHoldTheirIntegersAndNameAnyOtherElement) {
  const JsonParseOptions packed{.packedArrayKey = "data"};
  // The packed key also works inside a nested object and for an empty array; 3.0 is taken as 3
  // because it is whole.
  const JsonReader root =
      ParseJson(R"({"data": [0, 7, 4294967295, 3.0], "other": {"data": []}, "list": [1, 2]})",
                "m.tmj", packed);
  EXPECT_EQ(root["data"].TakePackedUInt32Array(), (std::vector<uint32_t>{0, 7, 4294967295u, 3}));
  EXPECT_TRUE(root["other"]["data"].IsPackedUInt32Array());
  EXPECT_EQ(root["list"].Size(), 2u);  // other arrays stay as they are

  struct Case {
    const char* text;
    const char* message;
  };
  // These fail while parsing, before a reader asks for the array, and the pointer still names the
  // single bad element.
  const Case cases[] = {
      {R"({"l": [{"data": [1, -1]}]})", "m.tmj: /l/0/data/1: integer -1 is out of range"},
      {R"({"data": [1, 2, 1.5]})", "m.tmj: /data/2: expected an integer in [0, 4294967295], got"},
      {R"({"data": ["1"]})", "m.tmj: /data/0: expected an integer, got a string"},
      {R"({"data": [[1]]})", "m.tmj: /data/0: expected an integer, got an array"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { ParseJson(c.text, "m.tmj", packed); });
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(JsonReader, OptionalFieldsFallBackOnlyWhenMissing) {
  const JsonReader root = ParseJson(R"({"speed": 2, "name": null, "tags": ["a", "b"]})", "x.json");
  EXPECT_EQ(root.Float("speed", 1.0f), 2.0f);  // an integer reads as a number
  EXPECT_EQ(root.Float("missing", 1.5f), 1.5f);
  EXPECT_EQ(root.String("name", "none"), "none");  // null counts as missing
  EXPECT_EQ(root.Int("missing", 7), 7);
  EXPECT_FALSE(root.Has("name"));
  EXPECT_FALSE(root.Optional("missing").has_value());
  EXPECT_EQ(root.List("tags", [](const JsonReader& t) { return t.String(); }),
            (std::vector<std::string>{"a", "b"}));
  // A fallback does not hide a wrong type: speed is present, so it has to be a string.
  EXPECT_NE(ErrorOf([&] { root.String("speed", "x"); }).find("/speed: expected a string"),
            std::string::npos);
}

enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2 };

// Returning nullopt is what makes Enum report an unknown name, as for "Legendary" below.
std::optional<Rarity> RarityFromName(std::string_view name) {
  if (name == "Common") return Rarity::Common;
  if (name == "Rare") return Rarity::Rare;
  if (name == "Epic") return Rarity::Epic;
  return std::nullopt;
}

TEST(JsonReader, ReadsEnumerationsByNameOrNumber) {
  // 1e12 is whole but far beyond the int32_t under Rarity, so it must be refused and not
  // truncated.
  const JsonReader root =
      ParseJson(R"({"a": "Epic", "b": 1, "c": "Legendary", "d": [], "e": 1e12})", "x.json");
  EXPECT_EQ(root.Enum<Rarity>("a", RarityFromName, "Rarity"), Rarity::Epic);
  EXPECT_EQ(root.Enum<Rarity>("b", RarityFromName, "Rarity"), Rarity::Rare);
  EXPECT_EQ(ErrorOf([&] { root.Enum<Rarity>("c", RarityFromName, "Rarity"); }),
            "x.json: /c: unknown Rarity 'Legendary'");
  EXPECT_EQ(ErrorOf([&] { root.Enum<Rarity>("d", RarityFromName, "Rarity"); }),
            "x.json: /d: expected Rarity as a name or a number, got an array");
  EXPECT_NE(ErrorOf([&] { root.Enum<Rarity>("e", RarityFromName, "Rarity"); }).find("out of range"),
            std::string::npos);
}

TEST(JsonReader, ReadersKeepTheirDocumentAlive) {
  // The document is a temporary here: the reader must not dangle.
  JsonReader value = ParseJson(R"({"a": {"b": [10, 20]}})", "x.json")["a"]["b"].At(1);
  EXPECT_EQ(value.Int(), 20);
  EXPECT_EQ(value.pointer(), "/a/b/1");
}

TEST(JsonReader, FileErrorsNameTheFile) {
  const auto dir = std::filesystem::temp_directory_path() / "emberveil_json_reader_test";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "broken.json") << "{\n\"a\": tru\n}"; }
  // The same text gives position 2:9 in the syntax test; here the file's full path stands where
  // the given name stood.
  EXPECT_EQ(ErrorOf([&] {
              LoadJsonFile(dir / "broken.json");
            }).rfind((dir / "broken.json").string() + ":2:", 0),
            0u);
  EXPECT_NE(ErrorOf([&] {
              LoadJsonFile(dir / "absent.json");
            }).find((dir / "absent.json").string() + ": cannot open"),
            std::string::npos);
  // On some platforms a folder opens like a file and fails only when read, so it is checked as a
  // case of its own.
  EXPECT_NE(ErrorOf([&] { LoadJsonFile(dir); }).find("is a folder"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::assets
