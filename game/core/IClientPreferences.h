#pragma once
#include <string>

namespace game {

// The client's saved preferences, as far as the start and the player's character read them.
// The preference store implements it and registers it as the engine's singleton.
class IClientPreferences {
 public:
  virtual ~IClientPreferences() = default;
  // The file name of the chosen language pack; empty when none was chosen.
  virtual std::string GameLanguage() const = 0;
  // The sound-effects volume, 0..1.
  virtual float SoundFXVolume() const = 0;
  // The music volume, 0..1.
  virtual float MusicVolume() const { return 1; }
  // Whether the character walks after its main target by itself; on unless turned off.
  virtual bool FollowTargetEnabled() const { return true; }
};

}  // namespace game
