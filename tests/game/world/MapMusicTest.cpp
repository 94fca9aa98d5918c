/*
 * Checks how the music changes when a map's grid appears on a client. The fixture starts one
 * tagged music source playing a first tune at the preferred volume; a test then creates a grid
 * naming another tune, or none, and runs time forward. The grid finds the source, fades it out
 * over two seconds and starts its own tune, so each check depends on the seconds run so far.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/core/IClientPreferences.h"
#include "game/world/MapGridModule.h"
#include "tests/support/NetTestWorld.h"

namespace {

using engine::audio::AudioSource;
using game::MapGridModule;

constexpr const char* kTune = "content/sounds/music_loop.wav";
constexpr const char* kOtherTune = "content/sounds/rain_loop.wav";

struct Preferences final : game::IClientPreferences {
  float music = 0.6f;
  std::string GameLanguage() const override { return ""; }
  float SoundFXVolume() const override { return 1; }
  float MusicVolume() const override { return music; }
};

// A client with its music source already playing, and maps whose grids come in with music.
struct MapMusic : ::testing::Test, testing_support::NetTestWorld {
  Preferences prefs;
  Client* client = nullptr;
  AudioSource* music = nullptr;

  MapMusic() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Listen();
    client = &AddClient();
    engine::Engine& c = client->engine();
    engine::Engine::Scope scope(c);
    // Registers a pointer to a member of this fixture, which the engine does not own.
    c.SetSingleton<game::IClientPreferences>(&prefs);
    auto& bgm = c.CreateObject("Music");
    bgm.SetTag(MapGridModule::kMusicTag);
    music = &bgm.AddComponent<AudioSource>();
    music->SetVolume(prefs.music);
    music->SetClip(engine::audio::Audio::Of(c).clips().LoadStream(kOtherTune));
    music->Play();
    Frames(3);
  }
  // The fixture's members are destroyed before its base, which holds the client's engine. Clearing
  // the pointer keeps that engine from being left with a destroyed object.
  ~MapMusic() override { client->engine().SetSingleton<game::IClientPreferences>(nullptr); }

  MapGridModule& Arrive(const std::string& tune) {
    engine::Engine::Scope scope(client->engine());
    auto& grid = client->engine().CreateObject("Grid").AddComponent<MapGridModule>();
    // Set before any frame runs, so the tune is in place when the grid starts.
    grid.bgmAudioClip = tune;
    return grid;
  }
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / 0.02))); }
  std::string Playing() const { return music->clip() ? music->clip()->name() : ""; }
};

TEST_F(MapMusic, TheMusicFadesOutOverTwoSecondsAndTheMapsTuneLoopsAtThePreferredVolume) {
  Arrive(kTune);
  Seconds(1);
  // Half of the two-second fade has passed, so 0.6 has dropped to about 0.3. The tolerance allows
  // for the frames before the fade begins.
  EXPECT_NEAR(music->volume(), prefs.music / 2, 0.05f);
  EXPECT_EQ(Playing(), kOtherTune) << "the old tune fades out first";
  Seconds(1.2);
  EXPECT_EQ(Playing(), kTune);
  EXPECT_TRUE(music->loop());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume(), prefs.music);
}

TEST_F(MapMusic, AChangeCutShortByAnotherDoesNotKeepTheHalfVolume) {
  MapGridModule& first = Arrive(kOtherTune);
  Seconds(1);
  // The limit is 0.6 * 0.6 = 0.36, so the second change really does begin while the volume is
  // already lowered.
  ASSERT_LT(music->volume(), prefs.music * 0.6f);
  MapGridModule& second = Arrive(kTune);
  Seconds(0.1);
  EXPECT_FALSE(first.ChangingMusic()) << "one change at a time";
  EXPECT_TRUE(second.ChangingMusic());
  Seconds(2.2);
  EXPECT_EQ(Playing(), kTune);
  // The full 0.6 must come back. A change that took the volume at its start as its target would
  // end near 0.3.
  EXPECT_FLOAT_EQ(music->volume(), prefs.music);
}

TEST_F(MapMusic, AMapWithoutMusicMutesTheSourceAtOnce) {
  Arrive("");
  Seconds(0.1);
  // The source is muted within a tenth of a second, with no fade, so the next map must lift the
  // mute as well as set a tune.
  EXPECT_TRUE(music->mute());
  EXPECT_FALSE(music->isPlaying());
  // The next map with music is heard again.
  Arrive(kTune);
  Seconds(2.2);
  EXPECT_FALSE(music->mute());
  EXPECT_EQ(Playing(), kTune);
}

}  // namespace
