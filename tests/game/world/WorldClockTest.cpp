// The world's clock and rain: the rules in tables, then a server and a headless client on the
// memory transport with the sample map, stepped on manual clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/PlayerMapModule.h"
#include "game/player/GameComponents.h"
#include "game/world/DayNightCycleModule.h"
#include "game/world/MapGridModule.h"
#include "game/world/RainModule.h"
#include "game/world/WorldClock.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldModule.h"
#include "tests/game/world/ClockWorld.h"

namespace {

using clock_test::ClockWorld;
using engine::Color;
using engine::TimeSpan;
using game::DayNightCycleModule;
using game::RainModule;

TEST(DayNightClock, WrapsAtMidnightDroppingTheSurplus) {
  struct Case {
    int32_t seconds, increment, next;
  };
  const Case cases[] = {{43200, 60, 43260}, {86339, 60, 86399}, {86340, 60, 0},    {86399, 60, 0},
                        {86398, 1, 86399},  {86399, 1, 0},      {0, 86399, 86399}, {1, 86399, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(DayNightCycleModule::NextSeconds(c.seconds, c.increment), c.next)
        << c.seconds << " + " << c.increment;
}

TEST(DayNightClock, IsDayFromSixUpToNineteen) {
  struct Case {
    double seconds;
    bool day;
  };
  const Case cases[] = {{0, false},         {6 * 3600 - 1, false}, {6 * 3600 - 0.001, false},
                        {6 * 3600, true},   {12 * 3600, true},     {19 * 3600 - 0.001, true},
                        {19 * 3600, false}, {86399, false}};
  for (const Case& c : cases)
    EXPECT_EQ(DayNightCycleModule::IsDayAt(TimeSpan::FromSeconds(c.seconds)), c.day) << c.seconds;
}

TEST(Rain, HumidityStaysWithinItsBoundsWhateverTheChange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float humidity, change, after;
  };
  const Case cases[] = {{50, 1e30f, 100},   {50, -1e30f, 0},  {100, 0.01f, 100},
                        {0, -0.01f, 0},     {50, inf, 100},   {50, -inf, 0},
                        {99.5f, 0.5f, 100}, {0.5f, -0.5f, 0}, {50, std::nanf(""), 50}};
  for (const Case& c : cases)
    EXPECT_EQ(RainModule::Drift(c.humidity, c.change), c.after) << c.humidity << " " << c.change;
}

TEST(WorldClockSettings, TheSampleLoadsAndBrokenOnesAreRefusedAtStart) {
  const auto sample = game::WorldClockSettings::Load("content/settings/world.json");
  EXPECT_GE(sample.dayNightColors.keys.size(), 2u);
  // Midnight is darker than noon, and dark enough for the character's light.
  const Color night = sample.dayNightColors.Evaluate(0),
              noon = sample.dayNightColors.Evaluate(0.5f);
  EXPECT_LT(night.r + night.g + night.b, noon.r + noon.g + noon.b);

  const std::string gradient = R"("dayNightColors": [{"time": 0, "color": "#000000"}])";
  struct Case {
    const char* what;
    std::string json;
    const char* names;  // a word the refusal names
  };
  const Case cases[] = {
      {"an increment of 0", "{" + gradient + R"(, "timeIncrement": 0})", "timeIncrement"},
      {"a negative increment", "{" + gradient + R"(, "timeIncrement": -60})", "timeIncrement"},
      {"an increment of a day", "{" + gradient + R"(, "timeIncrement": 86400})", "timeIncrement"},
      {"an increment of a text", "{" + gradient + R"(, "timeIncrement": "60"})", "timeIncrement"},
      {"no gradient", R"({"timeIncrement": 60})", "dayNightColors"},
      {"an empty gradient", R"({"dayNightColors": []})", "no colour keys"},
      {"keys out of order",
       R"({"dayNightColors": [{"time": 0.5, "color": "#000000"}, {"time": 0.2, "color": "#000000"}]})",
       "not after"},
      {"a key past the day", R"({"dayNightColors": [{"time": 1.5, "color": "#000000"}]})",
       "outside 0..1"},
      {"a key without a colour", R"({"dayNightColors": [{"time": 0, "color": "black"}]})",
       "colour"},
      {"a bad rain colour", "{" + gradient + R"(, "rainLightColor": "#12"})", "rainLightColor"},
      {"not JSON", "{", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      game::WorldClockSettings::Parse(c.json, "world.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::assets::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("world.json"), std::string::npos) << e.what();
    }
  }
}

void ExpectColor(Color actual, Color expected, const char* when) {
  EXPECT_NEAR(actual.r, expected.r, 0.01f) << when;
  EXPECT_NEAR(actual.g, expected.g, 0.01f) << when;
  EXPECT_NEAR(actual.b, expected.b, 0.01f) << when;
}

TEST(WorldRoot, LoadsEveryMapBeforeItSaysTheWorldIsLoadedThenSpawnsTheClock) {
  ClockWorld w;
  EXPECT_FALSE(w.world->WorldIsLoaded);
  w.Frame();
  EXPECT_TRUE(w.world->WorldIsLoaded);
  EXPECT_FALSE(w.world->failed());
  EXPECT_NE(w.server.engine.Find("default_respawn_spot"), nullptr);
  auto* identity = w.ServerClock().GetComponent<engine::net::NetworkIdentity>();
  EXPECT_TRUE(identity->isServer());
  EXPECT_EQ(w.ServerClock().seconds.Value(), DayNightCycleModule::kNoon);
  EXPECT_EQ(w.ServerRain().GlobalHumidity(), RainModule::kStartHumidity);
}

TEST(WorldRoot, AMapThatFailsLeavesTheWorldUnloadedAndAMapAlreadyInIsNotLoadedAgain) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("emberveil-world-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "broken.tmj") << "{ not a map"; }
  {
    ClockWorld w;
    w.world->worldScenes.push_back((folder / "broken.tmj").string());
    w.Frame();
    EXPECT_TRUE(w.world->failed());
    EXPECT_FALSE(w.world->WorldIsLoaded);
  }
  {
    ClockWorld w;
    engine::Engine::Scope scope(w.server.engine);
    game::LoadWorldMap(w.server.engine, "content/maps/sample.tmj", {.server = true});
    w.Frame();  // the same map again would be refused: it is passed over
    EXPECT_TRUE(w.world->WorldIsLoaded);
    EXPECT_FALSE(w.world->failed());
  }
  std::filesystem::remove_all(folder);
}

TEST(DayNightClock, TheServerStepsOnceASecondAndClientsFollow) {
  ClockWorld w;
  auto& client = w.Join();
  const int32_t first = w.ServerClock().seconds;
  ASSERT_TRUE(w.RunUntil([&] { return w.ServerClock().seconds != first; }));
  const int32_t before = w.ServerClock().seconds;
  w.Frames(151);  // three seconds and a frame: three steps, the fourth is a second away
  EXPECT_EQ(w.ServerClock().seconds - before, 3 * 60);
  w.Frames(10);  // a sync interval
  EXPECT_EQ(ClockWorld::Clock(client)->TimeOfDay(), TimeSpan::FromSeconds(w.ServerClock().seconds));
  EXPECT_TRUE(ClockWorld::Clock(client)->IsDay());
}

TEST(Rain, AHeadlessClientFadesTheRainInAndKeepsItWithoutRestartingTheFades) {
  ClockWorld w;
  auto& client = w.Join();
  RainModule& rain = *ClockWorld::Rain(client);
  const Color mapColor =
      client.engine().FindObjectOfType<game::MapGridModule>()->AmbientLightColor();
  w.Seconds(4);  // the light settles on the map's own colour; humidity 50 is below the trigger
  ASSERT_FALSE(rain.IsRaining());
  auto* light = ClockWorld::Clock(client)->ambientLight();
  ExpectColor(light->Color, mapColor, "before the rain");

  w.SetHumidity(70);
  ASSERT_TRUE(w.RunUntil([&] { return rain.IsRaining(); }));
  struct Reading {
    double at;
    Color light;
    float drops, ripples, volume;
  };
  const Color rainColor = ClockWorld::Steady().rainLightColor;
  const Reading readings[] = {
      {0, mapColor, 0, 0, 0}, {3, rainColor, 500, 300, 1}, {8, rainColor, 500, 800, 1}};
  double now = 0;
  float quietest = 1;
  for (const Reading& r : readings) {
    SCOPED_TRACE(testing::Message() << r.at << " s after the rain started");
    for (; now < r.at - 1e-9; now += 0.02) {
      w.Frame();
      if (now >= 3) quietest = std::min(quietest, rain.rainSFXAudioSource->volume());
    }
    ExpectColor(light->Color, r.light, "ambient");
    EXPECT_NEAR(rain.rainDropsParticleSystem->EmissionRate, r.drops, 4);
    EXPECT_NEAR(rain.rainRipplesParticleSystem->EmissionRate, r.ripples, 4);
    EXPECT_NEAR(rain.rainSFXAudioSource->volume(), r.volume, 0.01f);
    EXPECT_TRUE(rain.rainEffectObject->activeSelf());
  }
  EXPECT_TRUE(rain.rainSFXAudioSource->isPlaying());
  EXPECT_NEAR(rain.rainSFXAudioSource->mixerVolume(), 1, 0.01f);
  EXPECT_GT(rain.rainDropsParticleSystem->particleCount(), 0u);
  // Ten checks found the same rain: none started the sound over from silence.
  EXPECT_GE(quietest, 0.99f);

  // Drier again: drops out in 3 s, the sound in 3 s, the effect off at 4 s, ripples out at 6 s.
  w.SetHumidity(10);
  ASSERT_TRUE(w.RunUntil([&] { return !rain.IsRaining(); }));
  w.Seconds(3.02);
  EXPECT_EQ(rain.rainDropsParticleSystem->EmissionRate, 0);
  EXPECT_FALSE(rain.rainDropsParticleSystem->isPlaying());
  EXPECT_EQ(rain.rainSFXAudioSource->volume(), 0);
  EXPECT_FALSE(rain.rainSFXAudioSource->isPlaying());
  EXPECT_GT(rain.rainRipplesParticleSystem->EmissionRate, 0);
  w.Seconds(1);
  EXPECT_FALSE(rain.rainEffectObject->activeSelf());
  ExpectColor(light->Color, mapColor, "after the rain");
}

TEST(Rain, AMapWhereItNeverRainsStopsTheRainAtOnceAndHumidityAtTheTriggerRains) {
  ClockWorld w;
  auto& client = w.Join();
  RainModule& rain = *ClockWorld::Rain(client);
  auto* grid = client.engine().FindObjectOfType<game::MapGridModule>();
  w.SetHumidity(grid->HumidityTrigger());  // exactly the trigger counts
  ASSERT_TRUE(w.RunUntil([&] { return rain.IsRaining(); }));
  w.Seconds(1);

  grid->humidityTrigger = 0;
  ASSERT_TRUE(w.RunUntil([&] { return !rain.IsRaining(); }));
  EXPECT_EQ(rain.rainDropsParticleSystem->EmissionRate, 0);
  EXPECT_EQ(rain.rainRipplesParticleSystem->EmissionRate, 0);
  EXPECT_EQ(rain.rainSFXAudioSource->volume(), 0);
  EXPECT_FALSE(rain.rainSFXAudioSource->isPlaying());
  EXPECT_FALSE(rain.rainEffectObject->activeSelf());
  w.SetHumidity(100);
  w.Seconds(2);
  EXPECT_FALSE(rain.IsRaining());
}

TEST(Rain, LightAndRainFollowTheCharactersMapNotTheFirstGridFound) {
  ClockWorld w;
  const Color otherColor{0.2f, 0.2f, 0.2f, 1};
  auto& client = w.Join([&](engine::Engine& engine) {
    // A map the client showed before, still loaded and found before the character's.
    auto& other = engine.CreateObject("other_grid");
    other.SetScene("other");
    auto& grid = other.AddComponent<game::MapGridModule>();
    grid.ambientLightColor = otherColor;
    grid.humidityTrigger = 0;
  });
  RainModule& rain = *ClockWorld::Rain(client);
  auto* light = ClockWorld::Clock(client)->ambientLight();
  w.SetHumidity(70);
  ASSERT_TRUE(w.RunUntil([&] { return rain.IsRaining(); }));
  w.Seconds(3.5);
  ExpectColor(light->Color, ClockWorld::Steady().rainLightColor, "raining on the sample map");

  // The character goes to the map where it never rains: the rain stops at once there.
  {
    engine::Engine::Scope scope(w.server.engine);
    w.server.engine.FindObjectOfType<game::PlayerMapModule>()->SetCurrentScene("other");
  }
  ASSERT_TRUE(w.RunUntil([&] { return !rain.IsRaining(); }));
  EXPECT_FALSE(rain.rainEffectObject->activeSelf());
  w.Seconds(3.5);
  ExpectColor(light->Color, otherColor, "on the other map");
}

TEST(Rain, TheServerKeepsHumidityInItsBoundsUnderAnExtremeRate) {
  ClockWorld w;
  w.Frame();
  {
    engine::Engine::Scope scope(w.server.engine);
    w.ServerRain().humidityVariationRate = 1e30f;
    w.ServerRain().humidityVariationInterval = 0;
  }
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    w.Frame();
    const float h = w.ServerRain().GlobalHumidity();
    ASSERT_GE(h, 0);
    ASSERT_LE(h, 100);
    moved = moved || h != RainModule::kStartHumidity;
  }
  EXPECT_TRUE(moved);
}

TEST(DayNightClock, TheCharactersLightComesOnOnceTheNightHasFallen) {
  ClockWorld w(game::WorldClockSettings::Load("content/settings/world.json"));
  auto& client = w.Join();
  auto* map = client.net.localPlayer()->GetComponent<game::PlayerMapModule>();
  auto& torch = client.engine().CreateObject("Torch");
  torch.AddComponent<engine::render::Light2D>();
  map->playerSpotLight = &torch;
  w.Seconds(3.5);
  EXPECT_FALSE(torch.activeSelf()) << "noon";

  {
    engine::Engine::Scope scope(w.server.engine);
    w.ServerClock().seconds = 0;
  }
  w.Seconds(1);
  EXPECT_FALSE(ClockWorld::Clock(client)->IsDay());
  EXPECT_FALSE(torch.activeSelf()) << "the light is still fading";
  w.Seconds(3);
  EXPECT_TRUE(torch.activeSelf());
  EXPECT_TRUE(torch.GetComponent<engine::render::Light2D>()->enabled());
}

}  // namespace
