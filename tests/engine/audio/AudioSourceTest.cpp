/*
 * Plays generated sine tones through AudioSource components and compares what the mixer was given
 * with what the source reports. The capture records the sounds started after its Start call, with
 * clip, length, volume, loop flag and channel, so tests that read it start it before they play.
 * Clips come from memory and streams from files in a temporary folder. Most sources loop, so that
 * one which stops playing was stopped and did not simply run out.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::audio::Audio;
using engine::audio::AudioClip;
using engine::audio::AudioSource;

constexpr float kStep = 1.0f / 128;  // the mixer's volume resolution

struct AudioSourceTest : ::testing::Test {
  AudioSourceTest() {
    audio_test::UseDummyAudio();
    folder = std::filesystem::temp_directory_path() /
             ("emberveil-audio-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  ~AudioSourceTest() override { std::filesystem::remove_all(folder); }

  Audio& audio() { return Audio::Of(test.engine); }

  std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    auto bytes = audio_test::SineWav(seconds);
    return audio().clips().Add(name, bytes);
  }
  // Unlike Clip, this needs a real file, because LoadStream finds its data by name under the
  // cache's root. The file stays until the fixture is destroyed, so it is there for as long as a
  // test plays it.
  std::shared_ptr<AudioClip> Stream(const char* file, double seconds) {
    auto bytes = audio_test::SineWav(seconds);
    std::ofstream(folder / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    audio().clips().SetRoot(folder);
    return audio().clips().LoadStream(file);
  }
  // The source belongs to its object, which belongs to the engine, so the reference holds while
  // that object lives.
  AudioSource& Source(const char* name, std::shared_ptr<AudioClip> clip, const char* tag = "") {
    auto& object = test.engine.CreateObject(name);
    object.SetTag(tag);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }

  std::filesystem::path folder;
  testing_support::TestEngine test;
};

TEST_F(AudioSourceTest, PitchResamplesTheClipSoItLastsLengthOverPitch) {
  ASSERT_TRUE(audio().available());
  struct Row {
    float pitch;
    double seconds;
  };
  // 5 is beyond the highest pitch and plays as 3.
  constexpr Row kRows[] = {
      {1.0f, 1.0}, {1.2f, 1.0 / 1.2}, {0.5f, 2.0}, {2.0f, 0.5}, {5.0f, 1.0 / 3}};
  auto& source = Source("Voice", Clip("tone", 1.0));
  audio().capture().Start();
  // The same source is played again while its last sound may still be running. Each Play must
  // still add one entry to the capture, which the count after the loop confirms.
  for (auto [pitch, seconds] : kRows) {
    source.SetPitch(pitch);
    source.Play();
    ASSERT_FALSE(audio().capture().sounds().empty());
    const auto& played = audio().capture().sounds().back();
    // At pitch 1.2 the one second tone should last 1 / 1.2, about 0.833 s. At 5 the pitch is held
    // at 3, which gives 0.333 s.
    EXPECT_NEAR(played.seconds, seconds, 0.002) << pitch;
    EXPECT_EQ(played.clip, "tone");
  }
  EXPECT_EQ(audio().capture().sounds().size(), std::size(kRows));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheMixerWhilePlaying) {
  auto& source = Source("Voice", Clip("tone", 1.0));
  source.SetLoop(true);
  source.SetVolume(0.5f);
  audio().capture().Start();
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  EXPECT_TRUE(audio().capture().sounds().back().loop);
  // The mixer counts volume in whole steps from 0 to 128, so a value may come back up to one step
  // off.
  EXPECT_NEAR(audio().capture().sounds().back().volume, 0.5f, kStep);

  source.SetVolume(0.25f);
  EXPECT_NEAR(source.mixerVolume(), 0.25f, kStep);
  source.SetMute(true);
  EXPECT_EQ(source.mixerVolume(), 0.0f);
  EXPECT_TRUE(source.isPlaying());  // muted, not stopped
  source.SetMute(false);
  EXPECT_NEAR(source.mixerVolume(), 0.25f, kStep);
  // Out of range volumes are clamped when set: 7 reads back as exactly 1, not just as a full mixer
  // volume.
  source.SetVolume(7.0f);
  EXPECT_EQ(source.volume(), 1.0f);
  EXPECT_NEAR(source.mixerVolume(), 1.0f, kStep);

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumesSetByTagReachOnlyThatTagsSources) {
  auto& music = Source("Music", Stream("theme.wav", 2.0), "BGM");
  music.SetLoop(true);
  auto& click = Source("Click", Clip("click", 1.0), "HUD_SFX");
  click.SetLoop(true);
  // This source is given no tag, so it must keep the full default volume while the two tagged ones
  // change.
  auto& other = Source("Steps", Clip("steps", 1.0));
  other.SetLoop(true);
  music.Play();
  click.Play();
  other.Play();
  ASSERT_TRUE(music.isPlaying());

  for (AudioSource* s : AudioSource::WithTag(test.engine, "BGM")) s->SetVolume(0.3f);
  for (AudioSource* s : AudioSource::WithTag(test.engine, "HUD_SFX")) s->SetVolume(0.6f);

  EXPECT_EQ(AudioSource::WithTag(test.engine, "BGM").size(), 1u);
  EXPECT_NEAR(music.mixerVolume(), 0.3f, kStep);
  EXPECT_NEAR(click.mixerVolume(), 0.6f, kStep);
  EXPECT_NEAR(other.mixerVolume(), 1.0f, kStep);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipAtScaledVolumeAndStopWithTheSource) {
  auto& source = Source("Button", Clip("loop", 1.0));
  source.SetLoop(true);
  source.SetVolume(0.8f);
  auto press = Clip("press", 1.0);
  audio().capture().Start();
  source.Play();
  // The scale multiplies the source's own volume: 0.8 * 0.5 = 0.4. The one-shot gets its own
  // channel and does not take over the source's loop setting.
  source.PlayOneShot(press, 0.5f);
  const auto& sounds = audio().capture().sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].clip, "press");
  EXPECT_FALSE(sounds[1].loop);
  EXPECT_NEAR(sounds[1].volume, 0.4f, kStep);
  EXPECT_NE(sounds[0].channel, sounds[1].channel);

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Only the clip, which was stopped, restarts.
  source.Play();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, AFreedChannelTakenByAnotherSourceDoesNotReadAsTheFirst) {
  auto clip = Clip("tone", 1.0);
  auto& first = Source("First", clip);
  auto& second = Source("Second", clip);
  first.SetLoop(true);
  second.SetLoop(true);
  audio().capture().Start();
  first.Play();
  first.Stop();
  second.Play();
  const auto& sounds = audio().capture().sounds();
  ASSERT_EQ(sounds.size(), 2u);
  // The channels must be equal for this test to mean anything: the second source has to take the
  // very channel that the first gave up. A source that only asked whether its old channel is busy
  // would then report the other's sound as its own.
  EXPECT_EQ(sounds[0].channel, sounds[1].channel);
  EXPECT_FALSE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
}

TEST_F(AudioSourceTest, FadesFollowRealTimeAndAFadeOutStops) {
  auto& source = Source("Ambience", Clip("wind", 1.0));
  source.SetLoop(true);
  source.SetVolume(0.8f);
  source.FadeIn(1.0f);
  // The fade starts from silence at once, before a frame has run, so the sound does not begin with
  // a burst at full volume.
  EXPECT_EQ(source.mixerVolume(), 0.0f);
  // Half of the one second fade has passed, so the mixer should be at half of the set volume: 0.5
  // * 0.8 = 0.4.
  test.Frames(25, 0.02);  // 0.5 s
  EXPECT_NEAR(source.mixerVolume(), 0.4f, 2 * kStep);
  // 55 frames make 1.1 s, past the end of the fade, where the level must rest at the set volume
  // and not climb on.
  test.Frames(30, 0.02);
  EXPECT_NEAR(source.mixerVolume(), 0.8f, kStep);

  source.FadeOut(0.5f);
  // 12 frames take 0.24 s, which leaves 0.26 s of the 0.5 s fade: 0.8 * 0.52 = 0.416.
  test.Frames(12, 0.02);
  EXPECT_NEAR(source.mixerVolume(), 0.8f * 0.26f / 0.5f, 2 * kStep);
  EXPECT_TRUE(source.isPlaying());
  // 26 frames make 0.52 s, just past the fade's end, and the looping clip has to be stopped by
  // then.
  test.Frames(14, 0.02);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.volume(), 0.8f);  // the fade never touches the set volume
}

TEST_F(AudioSourceTest, OneMusicStreamAtATimeAndDisablingStopsASource) {
  auto& day = Source("Day", Stream("day.wav", 2.0), "BGM");
  auto& night = Source("Night", Stream("night.wav", 2.0), "BGM");
  day.SetLoop(true);
  night.SetLoop(true);
  day.Play();
  ASSERT_TRUE(day.isPlaying());
  // SDL_mixer plays a single music stream at a time, so starting this one takes the place of the
  // other, which must notice that it lost it.
  night.Play();
  EXPECT_FALSE(day.isPlaying());
  EXPECT_TRUE(night.isPlaying());

  // Two ways to switch a source off are covered: deactivating its object here, with a stream, and
  // disabling the component below, with a clip.
  night.gameObject().SetActive(false);
  EXPECT_FALSE(night.isPlaying());
  auto& effect = Source("Effect", Clip("hit", 1.0));
  effect.SetLoop(true);
  effect.Play();
  effect.SetEnabled(false);
  EXPECT_FALSE(effect.isPlaying());
}

}  // namespace
