/*
 * Checks LayerSettings from both ends: the settings file in the source tree is loaded and asked
 * for names, indices, masks and collisions, while short JSON texts go straight to Parse. Broken
 * input must raise a LayerSettingsError whose message starts with the source's name and says what
 * is wrong. The first test depends on the content of layers.json, so editing that file can make it
 * fail.
 */
#include "engine/physics/LayerSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace engine::physics {
namespace {

// The macro has to be a string literal, as it is joined to the path at compile time.
const std::string kShipped = EMBERVEIL_SOURCE_DIR "/content/settings/layers.json";

TEST(LayerSettings, ShippedFileNamesTheGamesLayers) {
  const LayerSettings layers = LayerSettings::Load(kShipped);
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.NameToLayer("Water"), 4);
  EXPECT_EQ(layers.NameToLayer("UI"), 5);
  EXPECT_EQ(layers.LayerToName(3), "");
  for (const char* name :
       {"Player", "Monster", "Npc", "FullCollision", "PathCollision", "MapConfiner",
        "ProtectionZone", "MapAction", "Chest", "GroundItem", "Projectile", "Pet", "Trigger"}) {
    const int layer = layers.NameToLayer(name);
    // Only the lower bound is fixed, so these layers may be reordered in the file as long as they
    // stay at 6 or above.
    EXPECT_GE(layer, 6) << name;
    EXPECT_EQ(layers.LayerToName(layer), name);
  }
  EXPECT_EQ(layers.NameToLayer("Nowhere"), -1);
  // Unnamed layers have the name "", yet looking up "" must not find one of them.
  EXPECT_EQ(layers.NameToLayer(""), -1);
  EXPECT_EQ(layers.LayerToName(-1), "");
  EXPECT_EQ(layers.LayerToName(32), "");

  const int player = layers.NameToLayer("Player"), monster = layers.NameToLayer("Monster");
  // One bit per layer index: layers 1 and 4 would give 2 | 16 = 18.
  EXPECT_EQ(layers.GetMask({"Player", "Monster"}), (1 << player) | (1 << monster));
  {
    // The capture has to exist before GetMask runs. An unknown name adds no bit and is reported as
    // a warning instead of failing the call.
    ScopedLogCapture log;
    EXPECT_EQ(layers.GetMask({"Player", "Nowhere"}), 1 << player);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
  }
  EXPECT_TRUE(layers.Collides(player, monster));
  EXPECT_FALSE(layers.Collides(player, player));
  const int confiner = layers.NameToLayer("MapConfiner");
  for (int other = 0; other < LayerSettings::kMaxLayers; ++other)
    EXPECT_FALSE(layers.Collides(confiner, other)) << other;
  // An index past the last layer collides with nothing.
  EXPECT_FALSE(layers.Collides(player, 40));
}

TEST(LayerSettings, BrokenFilesSayWhereAndWhat) {
  std::string tooMany = R"({"layers": [)";
  // Builds "L0" to "L32", 33 distinct names and so one over the limit. Being distinct, they cannot
  // trip the duplicate check instead.
  for (int i = 0; i < 33; ++i) tooMany += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  tooMany += "]}";
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"{ layers: ", "not valid JSON"},
      {"[]", "expected an object"},
      {R"({"ignoreCollisions": []})", "\"layers\" must be an array"},
      {tooMany, "33 entries, at most 32"},
      {R"({"layers": ["Default", 7]})", "layers[1] must be a string"},
      {R"({"layers": ["Default", "Player", "Player"]})",
       "layers[2]: the name \"Player\" is used twice"},
      {R"({"layers": ["Default"], "ignoreCollisions": {}})",
       "\"ignoreCollisions\" must be an array"},
      {R"({"layers": ["Default"], "ignoreCollisions": [["Default"]]})",
       "ignoreCollisions[0] must be a pair"},
      {R"({"layers": ["Default"], "ignoreCollisions": [["Default", "Ghost"]]})",
       "ignoreCollisions[0][1]: unknown layer \"Ghost\""},
  };
  for (const auto& c : cases) {
    try {
      LayerSettings::Parse(c.text, "layers.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LayerSettingsError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(message.rfind("layers.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
  EXPECT_THROW(
      {
        try {
          LayerSettings::Load("/nonexistent/layers.json");
        } catch (const LayerSettingsError& e) {
          EXPECT_NE(std::string(e.what()).find("/nonexistent/layers.json: cannot open"),
                    std::string::npos);
          // Thrown again so that EXPECT_THROW sees it; the inner catch is there to look at the
          // message first.
          throw;
        }
      },
      LayerSettingsError);
}

TEST(LayerSettings, WildcardIgnoresEveryLayer) {
  const auto layers = LayerSettings::Parse(
      R"({"layers": ["Default", "", "Ghost", "Wall"], "ignoreCollisions": [["Ghost", "*"]]})",
      "test");
  // Indices follow the array: Default 0, unnamed 1, Ghost 2, Wall 3. The wildcard must work in
  // both directions, on Ghost itself, and on indices the file doesn't list, such as 31.
  EXPECT_FALSE(layers.Collides(2, 0));
  EXPECT_FALSE(layers.Collides(3, 2));
  EXPECT_FALSE(layers.Collides(2, 2));
  EXPECT_FALSE(layers.Collides(2, 31));
  EXPECT_TRUE(layers.Collides(0, 3));
}

}  // namespace
}  // namespace engine::physics
