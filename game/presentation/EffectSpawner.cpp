/*
 * Builds effect and text objects in code from the prefab paths that callers name. Resolve maps a
 * path to one of two text templates or to a sprite strip; Spawn accepts only strips and Text only
 * the text templates. Each method puts the object together and leaves its running and removal to
 * the module it adds, except that Spawn also enforces a given lifetime. Requests that cannot be
 * met return null, and a bad name or strip is logged once per prefab.
 */
#include "game/presentation/EffectSpawner.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/presentation/AnimatedTextModule.h"
#include "game/presentation/ChatTextModule.h"
#include "game/presentation/EffectModule.h"

namespace game {

namespace {

constexpr std::string_view kFolder = "prefabs/effects/";
constexpr std::string_view kSuffix = ".prefab";
constexpr size_t kMaxName = 64;
constexpr int32_t kEffectOrder = 10;  // over the characters of the same layer
constexpr int32_t kTextOrder = 20;    // over the effects

// Only plain names make a content path: nothing climbs out of the strips' folder.
bool PlainName(std::string_view name) {
  // Dots, slashes and capitals all fail the test below, so a name cannot add a folder or an
  // extension of its own.
  if (name.empty() || name.size() > kMaxName) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

std::optional<EffectSpawner::Template> EffectSpawner::Resolve(std::string_view prefab) {
  // The length test comes first, because the folder and suffix lengths are subtracted below and a
  // shorter path would make that wrap around.
  if (prefab.size() < kFolder.size() + kSuffix.size() || !prefab.starts_with(kFolder) ||
      !prefab.ends_with(kSuffix))
    return std::nullopt;
  // For example, prefabs/effects/fire_hit.prefab gives the name fire_hit and the strip
  // sprites/effects/fire_hit.png.
  const std::string_view name =
      prefab.substr(kFolder.size(), prefab.size() - kFolder.size() - kSuffix.size());
  if (!PlainName(name)) return std::nullopt;
  if (name == "animated_text") return Template{.kind = Template::Kind::CombatText, .strip = {}};
  if (name == "chat_text") return Template{.kind = Template::Kind::ChatText, .strip = {}};
  return Template{.kind = Template::Kind::Strip,
                  .strip = "sprites/effects/" + std::string(name) + ".png"};
}

// Creates the spawner on first use; later calls for the same engine find that one.
EffectSpawner& EffectSpawner::Of(engine::Engine& engine) {
  if (auto* found = engine.FindSubsystem<EffectSpawner>()) return *found;
  return engine.AddSubsystem<EffectSpawner>(engine);
}

EffectSpawner::EffectSpawner(engine::Engine& engine) : engine_(engine) {
  engine_.SetSingleton<IEffectSpawner>(this);
}

EffectSpawner::~EffectSpawner() {
  // Cleared only while it still points here, so a spawner registered later is not removed by the
  // end of this one.
  if (engine_.FindSingleton<IEffectSpawner>() == this) engine_.SetSingleton<IEffectSpawner>(nullptr);
}

void EffectSpawner::Unknown(std::string_view prefab, std::string_view reason) {
  // Bounded: the names come from the content's definitions, not from peers.
  if (reported_.size() < 256 && reported_.emplace(prefab).second)
    engine::Log::Error("Effects: {} shows nothing: {}", prefab, reason);
}

engine::GameObject* EffectSpawner::Spawn(const EffectSpawn& spawn) {
  const auto found = Resolve(spawn.Prefab);
  if (!found) {
    Unknown(spawn.Prefab, "not an effect template");
    return nullptr;
  }
  if (found->kind != Template::Kind::Strip) {
    Unknown(spawn.Prefab, "a text template played as an effect");
    return nullptr;
  }
  auto* world = engine_.FindSubsystem<engine::render::RenderWorld>();
  if (!world) return nullptr;  // nothing draws here
  auto texture = world->textures().Load(found->strip);
  const int height = texture ? texture->height() : 0;
  std::vector<engine::render::Sprite> frames;
  // The frames are squares as high as the strip, so their number follows from the shape of the
  // image: 320 x 64 pixels give five.
  if (height > 0) frames = engine::render::SliceGrid(texture, height, height);
  if (frames.empty()) {
    Unknown(spawn.Prefab, found->strip + " is missing or has no whole frame");
    return nullptr;
  }

  // Nothing is created before the frames are known to exist, so a failed request leaves no empty
  // object behind.
  auto& object = engine_.CreateObject(std::string(spawn.Prefab.substr(kFolder.size())));
  if (spawn.Parent) {
    // With a parent the effect sits on the parent's origin and moves with it; spawn.Position is
    // then not used.
    object.SetParent(spawn.Parent, /*worldPositionStays=*/false);
    object.transform().SetLocalPosition({0, 0, 0});
  } else {
    object.transform().SetPosition(spawn.Position);
  }
  auto& renderer = object.AddComponent<engine::render::SpriteRenderer>();
  renderer.SortingOrder = kEffectOrder;
  if (spawn.SpriteColor) renderer.Color = *spawn.SpriteColor;
  // Its sounds play through its own source, at the sound-effects preference.
  if (!spawn.Sounds.empty()) object.AddComponent<engine::audio::AudioSource>();
  // Added after the renderer and the audio source, because EffectModule looks both up in its
  // Awake. The fields set below are read in its Start.
  auto& effect = object.AddComponent<EffectModule>();
  effect.speed = kFrameSeconds;
  const float pass = kFrameSeconds * static_cast<float>(frames.size());
  // The effect loops only if it must outlast one pass of its frames. The small margin keeps a
  // lifetime equal to one pass from looping through rounding.
  effect.loop = spawn.Lifetime > pass + 1e-3f;
  effect.sprites = std::move(frames);
  if (!spawn.Sounds.empty()) {
    auto& clips = engine::audio::Audio::Of(engine_).clips();
    for (const EffectSound& sound : spawn.Sounds)
      effect.sfxSettings.push_back(SfxSettings{
          .sfxAudioClip = clips.Load((content / sound.sfxAudioClip).string()),
          .sfxPlayDelay = sound.sfxPlayDelay});
  }
  // This is what ends a looping effect, as its module does not finish by itself. With a lifetime
  // of 0 the effect plays once and its module removes the object.
  if (spawn.Lifetime > 0) engine_.Destroy(object, spawn.Lifetime);
  return &object;
}

engine::GameObject* EffectSpawner::Text(std::string_view prefab, engine::Vector3 position,
                                        engine::Color colour, std::string_view text) {
  const auto found = Resolve(prefab);
  // The reverse of the test in Spawn: a strip has no text to show.
  if (!found || found->kind == Template::Kind::Strip) {
    Unknown(prefab, "not a text template");
    return nullptr;
  }
  auto& object = engine_.CreateObject(found->kind == Template::Kind::CombatText ? "animated_text"
                                                                                : "chat_text");
  object.transform().SetPosition(position);
  auto& renderer = object.AddComponent<engine::render::TextRenderer>();
  renderer.Text = std::string(text);
  renderer.Settings.color = colour;
  renderer.Settings.bold = true;
  renderer.SortingOrder = kTextOrder;
  // Both modules schedule the object's removal in their Start, so no lifetime is set here.
  if (found->kind == Template::Kind::CombatText) object.AddComponent<AnimatedTextModule>();
  else object.AddComponent<ChatTextModule>();
  return &object;
}

}  // namespace game
