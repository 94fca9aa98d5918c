/*
 * Turns the world's JSON settings into a checked WorldClockSettings, and those into the template
 * that builds the clock object. Load reads the file and hands its text to Parse, which gathers
 * problems from Reader and from the clock's own check and throws them together in one
 * ContentError. MakeWorldClockTemplate does not check again, so its settings should come through
 * Load or Parse, or be valid by construction.
 */
#include "game/world/WorldClock.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonInteger.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "game/world/DayNightCycleModule.h"
#include "game/world/RainModule.h"

namespace game {

namespace {

// Reads the fields it knows; each problem is noted, none stops the others from being read.
class Reader {
 public:
  explicit Reader(const nlohmann::json& json) : json_(json) {}

  template <typename T>
  void Number(const char* key, T& out) {
    // An absent key is no problem: the field keeps the default it had in WorldClockSettings. The
    // test must also come first because operator[] on a const json requires the key to exist.
    if (!json_.contains(key)) return;
    const auto& v = json_[key];
    // An integer field refuses 60.0 as well as "60", while a float field accepts both 5 and 5.0.
    if (!v.is_number() || (std::is_integral_v<T> && !v.is_number_integer()))
      problems.push_back(
          fmt::format("'{}' must be {}", key, std::is_integral_v<T> ? "an integer" : "a number"));
    else if constexpr (std::is_integral_v<T>) {
      // A whole number can still be too large: 3000000000 does not fit an int32_t, so it is noted
      // as a problem instead of being wrapped.
      if (const auto n = engine::assets::JsonInteger<T>(v))
        out = *n;
      else
        problems.push_back(fmt::format("'{}' is out of range", key));
    } else {
      out = v.get<T>();
    }
  }

  void Color(const char* key, engine::Color& out) {
    if (!json_.contains(key)) return;
    const auto& v = json_[key];
    if (!v.is_string() || !ParseHtmlColor(v.get<std::string>(), out))
      problems.push_back(fmt::format("'{}' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"", key));
  }

  void Text(const char* key, std::string& out) {
    if (!json_.contains(key)) return;
    if (!json_[key].is_string())
      problems.push_back(fmt::format("'{}' must be a text", key));
    else
      out = json_[key].get<std::string>();
  }

  // Unlike the other fields, the gradient must be present, as the settings hold no default keys
  // for it.
  void Gradient(const char* key, ColorGradient& out) {
    if (!json_.contains(key)) {
      problems.push_back(fmt::format("'{}' is missing", key));
      return;
    }
    const auto& list = json_[key];
    if (!list.is_array()) {
      problems.push_back(fmt::format("'{}' must be a list of {{\"time\", \"color\"}}", key));
      return;
    }
    // Cleared first, so that the file's keys replace earlier ones and are not added to them.
    out.keys.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& k = list[i];
      ColorGradient::Key key_;
      // The order of these tests matters: each key is known to exist and to have the right type
      // before it is read, so get does not throw.
      if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("color") ||
          !k["color"].is_string() || !ParseHtmlColor(k["color"].get<std::string>(), key_.color)) {
        // The bad key is left out and reading goes on, so one run reports every bad key, counted
        // from 0. The shortened gradient never leaves Parse, because a noted problem makes it
        // throw.
        problems.push_back(
            fmt::format("'{}' key {} needs a number \"time\" and a colour \"color\"", key, i));
        continue;
      }
      key_.time = k["time"].get<float>();
      out.keys.push_back(key_);
    }
  }

  std::vector<std::string> problems;

 private:
  // A reference, not a copy: the parsed document must outlive the Reader, as it does in Parse.
  const nlohmann::json& json_;
};

}  // namespace

WorldClockSettings WorldClockSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::assets::ContentError(fmt::format("{}: cannot be read", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

WorldClockSettings WorldClockSettings::Parse(std::string_view text, const std::string& name) {
  // With exceptions turned off by the last argument, malformed text yields a discarded value, so
  // it gets the same ContentError as a valid document that is not an object.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    throw engine::assets::ContentError(fmt::format("{}: not a JSON object", name));
  WorldClockSettings settings;
  Reader read(json);
  read.Gradient("dayNightColors", settings.dayNightColors);
  read.Number("timeIncrement", settings.timeIncrement);
  read.Color("enableSpotLightColor", settings.enableSpotLightColor);
  read.Color("rainLightColor", settings.rainLightColor);
  read.Number("humidityVariationRate", settings.humidityVariationRate);
  read.Number("humidityVariationInterval", settings.humidityVariationInterval);
  read.Text("rainSound", settings.rainSound);
  std::vector<std::string> problems = std::move(read.problems);
  // Runs even when some fields could not be read, on the values settings holds by then, so kind
  // and range problems appear in the same message.
  for (auto& p : DayNightCycleModule::Problems(settings.timeIncrement, settings.dayNightColors))
    problems.push_back(std::move(p));
  // Written as a negated >= so that a NaN, for which each comparison is false, would be refused
  // along with negatives. 0 passes.
  if (!(settings.humidityVariationInterval >= 0))
    problems.push_back("'humidityVariationInterval' must not be below 0");
  if (!problems.empty()) {
    std::string message = name + ": the world's clock and rain cannot run:";
    for (const auto& p : problems) message += "\n  " + p;
    throw engine::assets::ContentError(message);
  }
  return settings;
}

engine::ObjectTemplate MakeWorldClockTemplate(const WorldClockSettings& settings) {
  engine::ObjectTemplate t;
  t.name = std::string(kWorldClockTemplate);
  // Captures the settings by value: the template may be built long after the caller's object is
  // gone, and each build reads this same copy.
  t.build = [settings](engine::GameObject& object) {
    object.AddComponent<engine::net::NetworkIdentity>().forceShown = true;
    auto& ambient = object.AddComponent<engine::render::Light2D>();
    ambient.Type = engine::render::LightType::Global;
    // The middle of the gradient gives the light a colour from the start, before anything else
    // sets one.
    ambient.Color = settings.dayNightColors.Evaluate(0.5f);
    auto& clock = object.AddComponent<DayNightCycleModule>();
    clock.dayNightColors = settings.dayNightColors;
    clock.timeIncrement = settings.timeIncrement;
    clock.enableSpotLightColor = settings.enableSpotLightColor;
    clock.rainLightColor = settings.rainLightColor;
    auto& rain = object.AddComponent<RainModule>();
    rain.humidityVariationRate = settings.humidityVariationRate;
    rain.humidityVariationInterval = settings.humidityVariationInterval;

    // The visuals and the sound: inert where nothing draws or plays (the server).
    auto& effect = object.engine().CreateObject("RainEffect");
    effect.SetParent(&object, false);
    auto& drops = effect.AddComponent<engine::render::ParticleEmitter>();
    // Both rates and the volume start at 0 and the effect starts inactive, so a newly built world
    // is dry and silent.
    drops.EmissionRate = 0;
    drops.Lifetime = 0.6f;
    drops.MinSpeed = 14;
    drops.MaxSpeed = 18;
    drops.Direction = 260;
    drops.Spread = 6;
    drops.EmitBox = {30, 20};
    drops.StartColor = drops.EndColor = {0.7f, 0.8f, 1, 0.6f};
    drops.StartSize = drops.EndSize = 0.06f;
    // 600 drops at a lifetime of 0.6 and 400 ripples at 0.4 both come to 1000 per unit of
    // lifetime, so both emitters have room for the same rate. A longer lifetime needs a larger
    // maximum to keep that.
    drops.MaxParticles = 600;
    auto& ripplesObject = object.engine().CreateObject("RainRipples");
    ripplesObject.SetParent(&effect, false);
    auto& ripples = ripplesObject.AddComponent<engine::render::ParticleEmitter>();
    ripples.EmissionRate = 0;
    ripples.Lifetime = 0.4f;
    // A ripple stays where it appears: it only widens from 0.05 to 0.25 while its alpha falls from
    // 0.5 to 0.
    ripples.MinSpeed = ripples.MaxSpeed = 0;
    ripples.EmitBox = {30, 20};
    ripples.StartColor = {0.8f, 0.9f, 1, 0.5f};
    ripples.EndColor = {0.8f, 0.9f, 1, 0};
    ripples.StartSize = 0.05f;
    ripples.EndSize = 0.25f;
    ripples.MaxParticles = 400;
    auto& sound = effect.AddComponent<engine::audio::AudioSource>();
    sound.SetLoop(true);
    sound.SetVolume(0);
    // Without an audio subsystem the source simply gets no clip; the object is otherwise built the
    // same.
    if (auto* audio = object.engine().FindSubsystem<engine::audio::Audio>())
      sound.SetClip(audio->clips().Load(settings.rainSound));
    effect.SetActive(false);

    // Filled in last because the rain component is added before the objects it points to exist.
    rain.rainEffectObject = &effect;
    rain.rainSFXAudioSource = &sound;
    rain.rainDropsParticleSystem = &drops;
    rain.rainRipplesParticleSystem = &ripples;
  };
  return t;
}

}  // namespace game
