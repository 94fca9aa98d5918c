/*
 * Puts the game's check of spot names in front of the engine's map loader. The overload taking a
 * file only parses it and passes the result on, so both ways in meet the same check.
 */
#include "game/world/WorldMap.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/TiledMap.h"
#include "game/world/MapSpots.h"

namespace game {

engine::GameObject& LoadWorldMap(engine::Engine& engine, const std::filesystem::path& file,
                                 const engine::assets::MapLoadOptions& options) {
  return LoadWorldMap(engine,
                      options.content.empty() ? engine::assets::LoadTiledMap(file)
                                              : engine::assets::LoadTiledMap(file, options.content),
                      options);
}

engine::GameObject& LoadWorldMap(engine::Engine& engine, engine::assets::TiledMap map,
                                 const engine::assets::MapLoadOptions& options) {
  // Checked before LoadMap, so a refused map has put no objects into the engine.
  const std::vector<std::string> problems = CheckSpotNames(map);
  if (!problems.empty()) {
    std::string message = fmt::format("map '{}' ({}) did not load:", map.name, map.file);
    for (const auto& problem : problems) message += "\n  " + problem;
    throw engine::assets::ContentError(message);
  }
  // The map is moved away here; its name and file must be read before this.
  return engine::assets::LoadMap(engine, std::move(map), options);
}

}  // namespace game
