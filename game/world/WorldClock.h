#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TemplateRegistry.h"
#include "game/core/HtmlColor.h"
#include "game/world/ColorGradient.h"

namespace game {

// What the world's clock and rain are set to: content/settings/world.json.
struct WorldClockSettings {
  ColorGradient dayNightColors;
  int32_t timeIncrement = 60;
  engine::Color enableSpotLightColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color rainLightColor{0.6f, 0.6f, 0.7f, 1};
  float humidityVariationRate = 5;
  float humidityVariationInterval = 10;
  std::string rainSound = "content/sounds/rain_loop.wav";

  // Refuses (ContentError naming the file and every problem) a file that cannot be read, a field
  // of the wrong kind, an increment <= 0 or >= a day, a gradient that is empty or out of order.
  static WorldClockSettings Load(const std::filesystem::path& file);
  static WorldClockSettings Parse(std::string_view text, const std::string& name);
};


// The one networked object of the world's clock and rain ("WorldClock"): the ambient light, the
// clock, the rain and, below it, the rain's drops, ripples and sound. Register it on the server
// and on every client; the server spawns it, shown to every client wherever it is.
engine::ObjectTemplate MakeWorldClockTemplate(const WorldClockSettings& settings);
constexpr std::string_view kWorldClockTemplate = "WorldClock";

}  // namespace game
