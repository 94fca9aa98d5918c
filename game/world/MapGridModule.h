#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace game {

// The root of one map's tiles: the map's own ambient colour and the humidity from which it rains
// there, read by the day-night clock and the rain on clients.
class MapGridModule final : public engine::Component {
 public:
  engine::Color ambientLightColor{1, 1, 1, 1};
  // Global humidity from which it rains on this map; 0: never.
  float humidityTrigger = 0;

  engine::Color AmbientLightColor() const { return ambientLightColor; }
  float HumidityTrigger() const { return humidityTrigger; }

  // The grid of the map the client's own character is on, or null when that map has none; the
  // first grid found (inactive ones too) while there is no character yet. The light and the rain
  // both read this one, so that they never disagree about the map.
  static MapGridModule* OfLocalPlayer(engine::Engine& engine);
};

}  // namespace game
