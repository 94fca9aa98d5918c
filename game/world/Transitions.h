#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::audio {
class AudioSource;
}
namespace engine::render {
class Light2D;
class ParticleEmitter;
}  // namespace engine::render

namespace game {

// Routines over frames of game time that move a light, an emitter or a sound to a target. A
// duration of 0 or less applies the target at once, before the routine's first wait. Each ends
// quietly when its target object goes.

// The light's colour moves linearly from `from` to `to`.
engine::Routine TransitionLightColor(engine::Ref<engine::render::Light2D> light, engine::Color from,
                                     engine::Color to, float duration);
// The emission rate moves from its current value to the target; at the end the emitter stops
// when the target is 0, else plays.
engine::Routine TransitionParticleRate(engine::Ref<engine::render::ParticleEmitter> emitter,
                                       float target, float duration);
// The volume moves from start to target: started when it rises from silence, stopped at the end
// when the target is 0 (at once when both are 0).
engine::Routine TransitionAudioVolume(engine::Ref<engine::audio::AudioSource> source, float start,
                                      float target, float duration);

}  // namespace game
