#pragma once

namespace engine {
class Engine;
}

namespace game {

// The sound-effects preference of the client (its default without a preference store).
float SoundEffectsPreference(const engine::Engine& engine);
// The preference x clamp(maxVolume / pitch, 0.5, maxVolume): higher sounds play softer.
float SoundEffectVolume(const engine::Engine& engine, float maxVolume, float pitch);

}  // namespace game
