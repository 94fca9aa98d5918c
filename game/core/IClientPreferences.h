#pragma once
#include <string>

namespace game {

// The client's saved preferences, as far as the start reads them. The preference store
// implements it and registers it as the engine's singleton.
class IClientPreferences {
 public:
  virtual ~IClientPreferences() = default;
  // The file name of the chosen language pack; empty when none was chosen.
  virtual std::string GameLanguage() const = 0;
  // The sound-effects volume, 0..1.
  virtual float SoundFXVolume() const = 0;
  // The music volume, 0..1.
  virtual float MusicVolume() const = 0;
};

}  // namespace game
