#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Engine;
}

namespace game {

// The root of one map's tiles: the map's own ambient colour and the humidity from which it rains
// there, read by the day-night clock and the rain on clients; and the map's music, which a
// client fades in for it when the map comes in.
class MapGridModule final : public engine::Component {
 public:
  static constexpr float kMusicFadeSpeed = 0.5f;  // of the volume per second: a 2 s fade
  static constexpr const char* kMusicTag = "BGM";

  // The map's music under the content folder; empty: silence.
  std::string bgmAudioClip;
  engine::Color ambientLightColor{1, 1, 1, 1};
  // Global humidity from which it rains on this map; 0: never.
  float humidityTrigger = 0;

  engine::Color AmbientLightColor() const { return ambientLightColor; }
  float HumidityTrigger() const { return humidityTrigger; }

  // The grid of the map the client's own character is on, or null when that map has none; the
  // first grid found (inactive ones too) while there is no character yet. The light and the rain
  // both read this one, so that they never disagree about the map.
  static MapGridModule* OfLocalPlayer(engine::Engine& engine);

  // Client: this map's music change is under way.
  bool ChangingMusic() const { return !musicChange_.done(); }

 protected:
  void Start() override;

 private:
  engine::Routine ChangeMusic();

  engine::RoutineHandle musicChange_;
};

}  // namespace game
