/*
 * Loads small WAV files through the clip cache and checks what is shared and what is refused. The
 * fixture makes a temporary folder the cache's root, so a test writes a file with Write and then
 * loads it by its bare name. Decoded clips and streams of the same file stay separate objects.
 */
#include "engine/audio/AudioClipCache.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::audio::Audio;

struct AudioClipCacheTest : ::testing::Test {
  AudioClipCacheTest() {
    audio_test::UseDummyAudio();
    // The process id and the test's name keep test runs that go on at the same time out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("emberveil-clips-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    Audio::Of(test.engine).clips().SetRoot(folder);
  }
  ~AudioClipCacheTest() override { std::filesystem::remove_all(folder); }

  void Write(const char* file, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  engine::audio::AudioClipCache& clips() { return Audio::Of(test.engine).clips(); }

  std::filesystem::path folder;
  testing_support::TestEngine test;
};

TEST_F(AudioClipCacheTest, DecodesAFileOnceAndKnowsItsLength) {
  // 0.25 s at 11025 Hz is 2756.25 frames, cut to 2756, hence the tolerance on the length.
  Write("step.wav", audio_test::SineWav(0.25, 11025));
  auto clip = clips().Load("step.wav");
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->streamed());
  EXPECT_NEAR(clip->length(), 0.25, 0.001);  // converted to the mixer's rate, same duration
  EXPECT_EQ(clips().Load("step.wav"), clip);

  auto music = clips().LoadStream("step.wav");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->streamed());
  EXPECT_NE(music, clip);
}

TEST_F(AudioClipCacheTest, AMissingOrBrokenFileIsNullAndLoggedOnce) {
  // The RIFF tag is followed by three bytes, too few even for the 4-byte size field.
  Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  engine::ScopedLogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(clips().Load("missing.wav"));
    EXPECT_FALSE(clips().Load("broken.wav"));
    EXPECT_FALSE(clips().LoadStream("missing.ogg"));
  }
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
  // Nine loads fail, three for each of three names, yet each name is logged once.
  EXPECT_EQ(errors, 3);
}

TEST_F(AudioClipCacheTest, TheMixerDecodesOgg) {
  ASSERT_TRUE(Audio::Of(test.engine).available());
  EXPECT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << Mix_GetError();
}

}  // namespace
