#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::assets {
struct TiledMap;
}

namespace app {

// The places of a map the client needs before any game logic runs, in world units (one tile a
// unit, y up, the map's lower-left corner at `offset`): the spawn point and the shapes of the
// "MapConfiner" layer that keep the follow camera inside one part of the map.
struct MapPlaces {
  static constexpr const char* kSpawnName = "default_respawn_spot";
  static constexpr const char* kConfinerLayer = "MapConfiner";

  std::optional<engine::Vector2> spawn;
  std::vector<std::vector<engine::Vector2>> confiners;  // rectangles and polygons as polygons

  static MapPlaces Read(const engine::assets::TiledMap& map, engine::Vector2 offset = {});
  // The first confiner holding `point`; null when none does.
  const std::vector<engine::Vector2>* ConfinerAt(engine::Vector2 point) const;
};

}  // namespace app
