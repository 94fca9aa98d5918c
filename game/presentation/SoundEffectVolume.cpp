/*
 * Turns the player's sound-effects preference and a sound's pitch into a playback volume.
 */
#include "game/presentation/SoundEffectVolume.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/client/GlobalPlayerPrefs.h"

namespace game {

float SoundEffectsPreference(const engine::Engine& engine) {
  const auto* prefs = engine.FindSubsystem<GlobalPlayerPrefs>();
  return prefs ? prefs->SoundFXVolume() : GlobalPlayerPrefs::DefaultSoundFXVolume;
}

float SoundEffectVolume(const engine::Engine& engine, float maxVolume, float pitch) {
  // With maxVolume 0.8, pitch 2 gives 0.4, raised to 0.5. maxVolume must be at least 0.5, as
  // std::clamp needs ordered bounds.
  const float scale = pitch > 0 ? std::clamp(maxVolume / pitch, 0.5f, maxVolume) : maxVolume;
  return SoundEffectsPreference(engine) * scale;
}

}  // namespace game
