/*
 * Checks that prefab names from the content turn into playing effects or floating texts, and that
 * bad names yield null and a single logged error. One test walks the real content definitions; the
 * others use a temporary content folder with a strip generated on the spot. Spawned objects are
 * then followed frame by frame to see when they loop, sound and disappear. Effects go through
 * Spawn and texts through Text, and neither accepts the other's prefabs.
 */
#include "game/presentation/EffectSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "game/core/definitions/Effect.h"
#include "game/presentation/AnimatedTextModule.h"
#include "game/presentation/ChatTextModule.h"
#include "game/presentation/EffectModule.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/presentation/PresentationScene.h"

namespace {

using engine::render::SpriteRenderer;
using game::EffectSpawn;
using game::EffectSpawner;
using Kind = EffectSpawner::Template::Kind;

// Every spawn gets the same position, so a test that passes a parent can tell which of the two
// decided where the object went.
EffectSpawn At(std::string_view prefab, float lifetime, engine::GameObject* parent = nullptr) {
  return EffectSpawn{.Prefab = prefab,
                     .Position = {2, 3, 0},
                     .Parent = parent,
                     .SimulationSpeed = 1,
                     .SpriteColor = std::nullopt,
                     .Lifetime = lifetime};
}

// What the definition asks of the spawner when it plays at a position.
EffectSpawn Played(const game::Effect& effect) {
  // The definition's duration becomes the lifetime, which decides between playing once and
  // looping.
  EffectSpawn spawn = At(effect.EffectPrefab, effect.Duration);
  spawn.Sounds = effect.sfxSettings;
  return spawn;
}

TEST(EffectSpawner, EveryEffectOfTheContentMakesAnObjectWithItsSounds) {
  audio_test::UseDummyAudio();
  // The path is relative, so the test has to run from the directory that holds the content folder.
  const auto databases = game::ContentLoader::Load("content/definitions");
  ASSERT_FALSE(databases.effectDatabase.Effects.empty());
  render_test::RenderScene scene(16, 16, 1, "content");
  auto& spawner = EffectSpawner::Of(scene.test.engine);
  EXPECT_EQ(scene.test.engine.FindSingleton<game::IEffectSpawner>(), &spawner);
  // Capturing starts after the definitions are loaded, so the check for an empty log at the end
  // covers resolving and spawning only.
  engine::ScopedLogCapture log;
  // Counts the sounds over all effects, so that the per-sound checks cannot pass merely because no
  // effect has one.
  size_t sounds = 0;
  for (const game::Effect& effect : databases.effectDatabase.Effects) {
    SCOPED_TRACE(effect.EffectPrefab);
    const auto found = EffectSpawner::Resolve(effect.EffectPrefab);
    ASSERT_TRUE(found);
    // These two identifiers are the texts. They have to be made through Text, because Spawn
    // returns null for a text prefab.
    const bool text = effect.EffectId == game::EffectIdentifier::AnimatedText ||
                      effect.EffectId == game::EffectIdentifier::ChatText;
    EXPECT_EQ(found->kind != Kind::Strip, text);
    auto* made = text ? spawner.Text(effect.EffectPrefab, {0, 0, 0}, {1, 1, 1, 1}, "7")
                      : spawner.Spawn(Played(effect));
    ASSERT_NE(made, nullptr);
    if (!text) {
      auto* module = made->GetComponent<game::EffectModule>();
      EXPECT_FALSE(module->sprites.empty());
      // The audio source is expected only on effects that have sounds; a silent effect must not
      // carry one.
      ASSERT_EQ(module->sfxSettings.size(), effect.sfxSettings.size());
      for (const game::SfxSettings& sound : module->sfxSettings)
        EXPECT_TRUE(sound.sfxAudioClip) << "every sound the content names is there";
      EXPECT_EQ(made->GetComponent<engine::audio::AudioSource>() != nullptr,
                !effect.sfxSettings.empty());
      sounds += effect.sfxSettings.size();
    }
  }
  EXPECT_GT(sounds, 0u) << "the sample effects make sounds";
  EXPECT_TRUE(log.Lines().empty());
}

// Strips written into the test's own content folder: 4 frames of 8 px, and a broken one.
struct Strips {
  // The strip is written after the scene and the spawner exist, but before a test asks for it. At
  // 32 by 8 pixels it is cut into four square frames.
  Strips() : scene(16, 16, 1, folder.path()), spawner(EffectSpawner::Of(scene.test.engine)) {
    std::filesystem::create_directories(folder.path() / "sprites/effects");
    EXPECT_TRUE(engine::render::SaveImage(render_test::Solid(32, 8, 0xffffffff),
                                          folder.path() / "sprites/effects/hit.png"));
  }
  // The order of these members matters: the scene is built from the folder's path and the spawner
  // comes from the scene's engine. Destruction runs in reverse, so the folder object outlives the
  // engine that reads from it.
  render_test::TempFolder folder;
  render_test::RenderScene scene;
  EffectSpawner& spawner;
};

TEST(EffectSpawner, AOneShotGoesAfterItsLastFrameALongerOneLoopsUntilItsLifetime) {
  Strips s;
  // Four frames of 0.1 s fill the lifetime of 0.4 s exactly, so this one does not loop.
  auto* once = s.spawner.Spawn(At("prefabs/effects/hit.prefab", 0.4f));
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->transform().position(), (engine::Vector3{2, 3, 0}));
  auto& parent = s.scene.Object("target", {5, 5});
  // A lifetime of 1 s is longer than the 0.4 s of the strip, so the effect has to loop to fill it.
  auto spawn = At("prefabs/effects/hit.prefab", 1.0f, &parent);
  spawn.SpriteColor = engine::Color{1, 0, 0, 1};
  auto* looped = s.spawner.Spawn(spawn);
  ASSERT_NE(looped, nullptr);
  // With a parent the object stands at the parent's 5, 5 and not at the 2, 3 that At supplies.
  EXPECT_EQ(looped->transform().position(), (engine::Vector3{5, 5, 0}));
  EXPECT_EQ(looped->GetComponent<SpriteRenderer>()->Color, (engine::Color{1, 0, 0, 1}));
  // References are taken while both objects are alive, because the raw pointers dangle once an
  // effect has destroyed itself.
  engine::Ref<game::EffectModule> onceRef(once->GetComponent<game::EffectModule>());
  engine::Ref<game::EffectModule> loopRef(looped->GetComponent<game::EffectModule>());
  EXPECT_EQ(onceRef->sprites.size(), 4u);
  EXPECT_FALSE(onceRef->loop);
  EXPECT_TRUE(loopRef->loop);
  s.scene.test.Frames(24);  // 0.48 s: four frames of 0.1 s are over
  EXPECT_FALSE(onceRef);
  ASSERT_TRUE(loopRef);
  EXPECT_TRUE(loopRef->GetComponent<SpriteRenderer>()->enabled());
  // Makes 54 frames in all, past the lifetime of 1 s. The loop ends by time, not by reaching a
  // last frame.
  s.scene.test.Frames(30);  // 1.08 s
  EXPECT_FALSE(loopRef);
}

TEST(EffectSpawner, TheDefinitionsSoundsPlayFromTheContentFolderEachAfterItsDelay) {
  audio_test::UseDummyAudio();
  Strips s;
  std::filesystem::create_directories(s.folder.path() / "sounds");
  {
    std::ofstream file(s.folder.path() / "sounds/hit.wav", std::ios::binary);
    const auto bytes = audio_test::SineWav(0.1, 11025);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The sound paths in the definitions are relative to this folder, so it has to be set before the
  // spawn.
  s.spawner.content = s.folder.path();
  auto& capture = engine::audio::Audio::Of(s.scene.test.engine).capture();
  capture.Start();
  // The same clip twice with different delays: one is due at once, the other 0.2 s later, so each
  // entry needs its own timer.
  const std::vector<game::EffectSound> sounds{{"sounds/hit.wav", 0}, {"sounds/hit.wav", 0.2f}};
  auto spawn = At("prefabs/effects/hit.prefab", 0.4f);
  spawn.Sounds = sounds;
  ASSERT_NE(s.spawner.Spawn(spawn), nullptr);
  s.scene.test.Frame();
  ASSERT_EQ(capture.sounds().size(), 1u);
  EXPECT_NE(capture.sounds()[0].clip.find("hit.wav"), std::string::npos);
  // With no preference store the sound-effects default applies, softer at higher pitches.
  const auto& first = capture.sounds()[0];
  // At pitch 1 the factor is 0.85, at pitch 1.2 it is 0.708, and below pitch 1 it is held at 0.85.
  EXPECT_NEAR(first.volume,
              game::GlobalPlayerPrefs::DefaultSoundFXVolume *
                  std::clamp(0.85f / first.pitch, 0.5f, 0.85f),
              1.0f / 128);
  s.scene.test.Frames(8);  // 0.18 s
  EXPECT_EQ(capture.sounds().size(), 1u);
  // Makes 12 frames, or 0.24 s, so the second sound has started by now.
  s.scene.test.Frames(3);  // past 0.2 s
  EXPECT_EQ(capture.sounds().size(), 2u);
}

TEST(EffectSpawner, TextsCarryTheirColourAndTextAndTheirOwnMotion) {
  Strips s;
  const engine::Color gold{1, 0.8f, 0, 1};
  auto* combat = s.spawner.Text("prefabs/effects/animated_text.prefab", {1, 1, 0}, gold, "+12");
  ASSERT_NE(combat, nullptr);
  auto* text = combat->GetComponent<engine::render::TextRenderer>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text, "+12");
  EXPECT_EQ(text->Settings.color, gold);
  // Each text prefab gets its own motion module: this one the combat text's, the next one the chat
  // text's.
  EXPECT_NE(combat->GetComponent<game::AnimatedTextModule>(), nullptr);
  auto* chat = s.spawner.Text("prefabs/effects/chat_text.prefab", {0, 0, 0}, gold, "hello");
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->GetComponent<engine::render::TextRenderer>()->Text, "hello");
  EXPECT_NE(chat->GetComponent<game::ChatTextModule>(), nullptr);
}

TEST(EffectSpawner, ANameThatResolvesToNothingIsLoggedOnceAndMakesNothing) {
  // One spawner serves all the cases, so each case needs a prefab name of its own: a name that has
  // already been reported would log nothing.
  Strips s;
  const struct {
    const char* prefab;
    bool text;
  } cases[] = {
      {"prefabs/effects/missing.prefab", false},        // no strip
      {"prefabs/effects/../../secret.prefab", false},   // climbs out
      {"prefabs/pets/ira.prefab", false},               // another folder
      {"prefabs/effects/.prefab", false},               // no name
      {"prefabs/effects/Hit.prefab", false},            // not a plain name
      {"prefabs/effects/animated_text.prefab", false},  // a text played as an effect
      {"prefabs/effects/hit.prefab", true},             // an effect played as a text
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefab);
    // A new capture for each case keeps the errors of earlier names out of its count.
    engine::ScopedLogCapture log;
    // The second attempt must fail as quietly as it can: null again, but no further error, so a
    // bad name used often does not flood the log.
    for (int i = 0; i < 2; ++i) {
      auto* made = c.text ? s.spawner.Text(c.prefab, {0, 0, 0}, {1, 1, 1, 1}, "x")
                          : s.spawner.Spawn(At(c.prefab, 1));
      EXPECT_EQ(made, nullptr);
    }
    // Only error lines tagged by the effects code are counted; output from other systems does not
    // disturb the result.
    size_t errors = 0;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("Effects:") != std::string::npos)
        ++errors;
    EXPECT_EQ(errors, 1u);
  }
  // The engine still has to step normally after all the refusals.
  s.scene.test.Frame();
}

}  // namespace
