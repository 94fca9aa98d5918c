/*
 * Plays sprite frames and delayed sounds side by side on one object. Start schedules the sounds
 * and works out when the last of them can end; Update advances the frames. When the frames run
 * out, Finish hides the sprite but keeps the object until that time, because removing it sooner
 * would cut the sounds off.
 */
#include "game/presentation/EffectModule.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/SoundEffectVolume.h"

namespace game {

void EffectModule::Awake() {
  renderer_ = GetComponent<engine::render::SpriteRenderer>();
  audio_ = GetComponent<engine::audio::AudioSource>();
}

void EffectModule::Start() {
  if (reverse) std::reverse(sprites.begin(), sprites.end());
  DrawSound();
  auto& engine = gameObject().engine();
  const double now = engine.time().time;
  lastSoundEnd_ = now;
  for (size_t i = 0; i < sfxSettings.size(); ++i) {
    const auto& entry = sfxSettings[i];
    if (!entry.sfxAudioClip) continue;
    // A lower pitch plays longer, so the lowest one gives the upper bound: a 1 s clip at 0.8 takes
    // 1.25 s. The floor of 0.1 prevents a division by zero.
    const double length = std::max(0.0, entry.sfxAudioClip->length()) / std::max(minPitch, 0.1f);
    lastSoundEnd_ = std::max(lastSoundEnd_, now + entry.sfxPlayDelay + length);
    Invoke([this, i] { PlaySound(i); }, entry.sfxPlayDelay);
  }
  // An effect with sounds only ends its drawing at once and stays until they are over.
  if (sprites.empty()) {
    Finish();
    return;
  }
  // A starting index set from outside is brought into range before it is used to index the
  // sprites.
  currentSpriteIndex = std::clamp(currentSpriteIndex, 0, static_cast<int32_t>(sprites.size()) - 1);
  ShowFrame();
}

void EffectModule::Update() {
  if (finished_ || sprites.empty()) return;
  timer += gameObject().engine().time().deltaTime;
  if (timer < speed) return;
  // The excess is dropped, so a slow update moves on by one frame and skips none.
  timer = 0;
  ++currentSpriteIndex;
  if (currentSpriteIndex >= static_cast<int32_t>(sprites.size())) {
    if (!loop) return Finish();
    currentSpriteIndex = 0;
  }
  ShowFrame();
}

void EffectModule::ShowFrame() {
  if (renderer_) renderer_->Sprite = sprites[static_cast<size_t>(currentSpriteIndex)];
}

void EffectModule::DrawSound() {
  if (!audio_) return;
  const float pitch = gameObject().engine().random().Range(minPitch, maxPitch);
  audio_->SetPitch(pitch);
  audio_->SetVolume(SoundEffectVolume(gameObject().engine(), maxVolume, pitch));
}

void EffectModule::PlaySound(size_t entry) {
  if (!audio_) return;
  // Each sound draws its own pitch and matching volume.
  DrawSound();
  audio_->PlayOneShot(sfxSettings[entry].sfxAudioClip);
}

// Nothing more is drawn; the object goes once its sounds are over (the timers die with it).
void EffectModule::Finish() {
  finished_ = true;
  if (renderer_) renderer_->SetEnabled(false);
  auto& engine = gameObject().engine();
  // Negative when the sounds ended before the last frame, which then means removal without delay.
  const double left = lastSoundEnd_ - engine.time().time;
  engine.Destroy(gameObject(), static_cast<float>(std::max(0.0, left)));
}

}  // namespace game
