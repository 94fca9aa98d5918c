/*
 * Fades a light's colour, an emitter's rate or a sound's volume over frames. Each routine writes
 * the value for the time elapsed so far, waits one frame, then adds that frame's delta time. The
 * loop ends before the full value is written, so the exact target is set after it. The Ref is
 * tested again after each wait because its object can go while the routine is suspended.
 */
#include "game/world/Transitions.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

namespace {

// Does not clamp t, so the caller does: from 0.2 to 0.6 at t = 0.25 a channel gives 0.3.
engine::Color Blend(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float FrameTime() { return engine::Engine::Current().time().deltaTime; }

}  // namespace

engine::Routine TransitionLightColor(engine::Ref<engine::render::Light2D> light, engine::Color from,
                                     engine::Color to, float duration) {
  // A duration of 0 fails the first test, so the division below never meets a zero divisor.
  for (float elapsed = 0; light && elapsed < duration; elapsed += FrameTime()) {
    light->Color = Blend(from, to, engine::math::Clamp01(elapsed / duration));
    co_await engine::NextFrame();
  }
  if (light) light->Color = to;
}

engine::Routine TransitionParticleRate(engine::Ref<engine::render::ParticleEmitter> emitter,
                                       float target, float duration) {
  if (!emitter) co_return;
  const float start = emitter->EmissionRate;
  for (float elapsed = 0; emitter && elapsed < duration; elapsed += FrameTime()) {
    emitter->EmissionRate = engine::math::Lerp(start, target, elapsed / duration);
    co_await engine::NextFrame();
  }
  if (!emitter) co_return;
  emitter->EmissionRate = target;
  if (target <= 0)
    emitter->Stop();
  else if (!emitter->isPlaying())
    emitter->Play();
}

engine::Routine TransitionAudioVolume(engine::Ref<engine::audio::AudioSource> source, float start,
                                      float target, float duration) {
  if (!source) co_return;
  if (start <= 0 && target <= 0) {
    source->Stop();
    co_return;
  }
  source->SetVolume(start);
  // Played only after the start volume is set, so the sound does not begin at an older level.
  if (target > 0 && !source->isPlaying()) source->Play();
  for (float elapsed = 0; source && elapsed < duration; elapsed += FrameTime()) {
    source->SetVolume(engine::math::Lerp(start, target, elapsed / duration));
    co_await engine::NextFrame();
  }
  if (!source) co_return;
  source->SetVolume(target);
  if (target <= 0) source->Stop();
}

}  // namespace game
