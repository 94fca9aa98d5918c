/*
 * Checks how an effect steps through its sprites, runs backwards or loops, plays a delayed sound
 * and removes itself. The helper puts a renderer and the module on one object, advances the engine
 * in steps of 0.02 s and records the sprite on show. The sprites have no texture, so their
 * rectangle is what identifies them. Survival is read through an engine reference that turns false
 * once the module is gone.
 */
#include "game/presentation/EffectModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/presentation/PresentationScene.h"

namespace {

using engine::render::SpriteRenderer;
using game::EffectModule;

// An effect of `frames` frames told apart by their rectangles' x.
struct Effect {
  explicit Effect(int frames) : scene(16, 16, 1) {
    auto& object = scene.Object("effect", {0, 0});
    renderer = &object.AddComponent<SpriteRenderer>();
    effect = &object.AddComponent<EffectModule>();
    for (int i = 0; i < frames; ++i) effect->sprites.push_back({nullptr, {i, 0, 1, 1}});
    ref = engine::Ref<EffectModule>(effect);
  }
  int Shown() const { return renderer->Sprite.rect.x; }
  // The frame shown each 0.02 s frame until the renderer goes off or `seconds` pass.
  std::vector<int> Run(double seconds) {
    std::vector<int> shown;
    // The 1e-9 absorbs rounding in the summed steps, so a run of 1 s does not gain a 51st frame.
    // The reference is tested before the renderer because the raw pointer dangles once the object
    // is destroyed; the check after the step is there for the same reason.
    for (double t = 0; t < seconds - 1e-9 && ref && renderer->enabled(); t += 0.02) {
      scene.test.Frame(0.02);
      if (ref && renderer->enabled()) shown.push_back(Shown());
    }
    return shown;
  }

  render_test::RenderScene scene;
  SpriteRenderer* renderer = nullptr;
  EffectModule* effect = nullptr;
  engine::Ref<EffectModule> ref;
};

// Merges only neighbouring repeats, so a loop that returns to an earlier sprite stays visible: 0,
// 0, 1, 0 becomes 0, 1, 0.
std::vector<int> Distinct(const std::vector<int>& shown) {
  std::vector<int> out;
  for (int frame : shown)
    if (out.empty() || out.back() != frame) out.push_back(frame);
  return out;
}

TEST(EffectModule, PlaysItsFramesOnceAndIsDestroyedAfterTheLast) {
  Effect e(4);
  const auto shown = e.Run(1);
  EXPECT_EQ(Distinct(shown), (std::vector<int>{0, 1, 2, 3}));
  // The timer counts whole frames of 0.02 s, so a frame may stay one frame longer.
  EXPECT_NEAR(static_cast<double>(shown.size()) * 0.02, 0.4, 0.09);
  // Run stops as soon as the renderer is off, which can be before the object is destroyed; one
  // more frame completes that.
  e.scene.test.Frame();
  EXPECT_FALSE(e.ref);
}

TEST(EffectModule, ReversedFromLastToFirstAndLoopedBackToTheStart) {
  {
    Effect e(3);
    e.effect->reverse = true;
    EXPECT_EQ(Distinct(e.Run(1)), (std::vector<int>{2, 1, 0}));
  }
  Effect e(3);
  e.effect->loop = true;
  // The run of 35 frames has to end inside the second pass, since a third would add another 0.
  EXPECT_EQ(Distinct(e.Run(0.7)), (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_TRUE(e.ref);
}

TEST(EffectModule, ANonLoopingEffectWaitsForItsLastSoundPlayedAtThePreferredVolume) {
  audio_test::UseDummyAudio();
  render_test::TempFolder folder;
  {
    std::ofstream file(folder.path() / "step.wav", std::ios::binary);
    const auto bytes = audio_test::SineWav(0.25, 11025);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  render_test::RenderScene scene(16, 16, 1);
  game::GlobalPlayerPrefs::Install(scene.test.engine, folder.path() / "preferences.json",
                                   std::make_unique<engine::storage::MemoryCredentialStore>())
      .SetSoundFXVolume(0.5f);
  auto& capture = engine::audio::Audio::Of(scene.test.engine).capture();
  // Recording has to begin before the effect plays, or the sound would be missing from the list.
  capture.Start();
  auto& clips = engine::audio::Audio::Of(scene.test.engine).clips();
  clips.SetRoot(folder.path());
  auto& object = scene.Object("effect", {0, 0});
  auto& renderer = object.AddComponent<SpriteRenderer>();
  auto& audio = object.AddComponent<engine::audio::AudioSource>();
  auto& effect = object.AddComponent<EffectModule>();
  for (int i = 0; i < 2; ++i) effect.sprites.push_back({nullptr, {i, 0, 1, 1}});
  auto clip = clips.Load("step.wav");
  ASSERT_TRUE(clip);
  // The sound starts 0.3 s in, after both sprites have had their 0.1 s, so the object has to
  // outlive its picture.
  effect.sfxSettings = {{clip, 0.3f}};
  engine::Ref<EffectModule> ref(&effect);
  scene.test.Frames(18);  // 0.36 s: the frames are over, the sound has begun
  ASSERT_TRUE(ref);
  EXPECT_FALSE(renderer.enabled());
  EXPECT_TRUE(audio.isPlaying());
  ASSERT_EQ(capture.sounds().size(), 1u);
  // The pitch varies from run to run, so the expected volume is worked out from the recorded one.
  // At pitch 0.8 the quotient 1.06 is clamped to 0.85, giving 0.425.
  const auto& played = capture.sounds()[0];
  EXPECT_GE(played.pitch, 0.8f - 1e-4f);
  EXPECT_LE(played.pitch, 1.2f + 1e-4f);
  // At pitch 1.2: 0.5 x 0.708.
  EXPECT_NEAR(played.volume, 0.5f * std::clamp(0.85f / played.pitch, 0.5f, 0.85f), 1.0f / 128);
  // Makes 38 frames, or 0.76 s; at pitch 0.8 the sound ends at 0.3 + 0.25 / 0.8 = 0.61 s.
  scene.test.Frames(20);  // past 0.3 s + 0.25 s at the lowest pitch
  EXPECT_FALSE(ref);
}

TEST(EffectModule, WithoutFramesOnlyItsSoundsPlayThenItGoes) {
  Effect e(0);
  e.scene.test.Frame();
  e.scene.test.Frame();
  EXPECT_FALSE(e.ref);
}

}  // namespace
