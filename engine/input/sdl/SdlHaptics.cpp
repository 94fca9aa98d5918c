/*
 * Finds an SDL haptic device that can rumble and plays pulses on it. Each successful
 * SDL_InitSubSystem is paired with one SDL_QuitSubSystem, in Open when no device fits and
 * otherwise in the destructor.
 */
#include "engine/input/sdl/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::input {

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* device = SDL_HapticOpen(i);
    if (device == nullptr) continue;
    if (SDL_HapticRumbleInit(device) == 0) {
      Log::Info("Input: vibration through '{}'", SDL_HapticName(i));
      return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
    }
    // Opened but unable to rumble, so it is closed before the next one is tried.
    SDL_HapticClose(device);
  }
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

SdlHaptics::~SdlHaptics() {
  // The device is closed while its subsystem is still up.
  SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Vibrate(float strength, float seconds) {
  const float clamped = std::clamp(strength, 0.0f, 1.0f);
  // Clamped before the cast, as a negative time has no unsigned value; 0.25 s gives 250 ms, and 10
  // s is the longest pulse.
  const auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000));
  if (SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), clamped, ms) != 0) {
    Log::Warning("Input: vibration failed: {}", SDL_GetError());
  }
}

}  // namespace engine::input
