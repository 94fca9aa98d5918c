#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace game {

// The area of one map, on its bounding collider of the "MapConfiner" layer: the map's name and
// whether fights between players are forbidden there.
class MapModule final : public engine::Component {
 public:
  std::string mapName;  // a language key
  bool preventPvP = false;

  // The translated name.
  std::string MapName() const;
  bool PreventPvP() const { return preventPvP; }

  // The map area whose collider lies under the point, or null.
  static const MapModule* At(engine::Engine& engine, engine::Vector2 point);
};

}  // namespace game
