/*
 * Gives a floating text its random side, starting height and sound in Start, then moves and fades
 * it in Update. Start also schedules the object's removal, so Update needs no end check. With the
 * defaults a text climbs 1.125 units and drifts 0.45 in its 1.5 s.
 */
#include "game/presentation/AnimatedTextModule.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextRenderer.h"
#include "game/presentation/SoundEffectVolume.h"

namespace game {

void AnimatedTextModule::Start() {
  auto& engine = gameObject().engine();
  horizontalDirection = engine.random().Range(0, 2) == 0 ? -1.0f : 1.0f;
  auto& transform = gameObject().transform();
  transform.SetPosition(transform.position() +
                        engine::Vector3{0, engine.random().Range(0.0f, 1.0f), 0});
  if (auto* audio = GetComponent<engine::audio::AudioSource>(); audio && sfxAudioClip) {
    const float pitch = engine.random().Range(minPitch, maxPitch);
    audio->SetPitch(pitch);
    // The volume is worked out for the pitch just drawn, so the pitch has to come first.
    audio->SetVolume(SoundEffectVolume(engine, maxVolume, pitch));
    audio->PlayOneShot(sfxAudioClip);
  }
  engine.Destroy(gameObject(), lifetime);
}

void AnimatedTextModule::Update() {
  const float dt = gameObject().engine().time().deltaTime;
  auto& transform = gameObject().transform();
  transform.SetPosition(transform.position() +
                        engine::Vector3{horizontalDirection * horizontalSpeed, moveSpeed, 0} * dt);
  // From alpha 1 at 0.75 a second the text is clear after about 1.33 s, just before it is removed.
  if (auto* text = GetComponent<engine::render::TextRenderer>())
    text->Alpha = std::max(0.0f, text->Alpha - alphaSpeed * dt);
}

}  // namespace game
