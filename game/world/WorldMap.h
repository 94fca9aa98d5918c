#pragma once
#include <filesystem>

#include "engine/assets/MapLoader.h"

namespace game {

// Loads a world map as the engine's loader does, after checking what the game needs of it (its
// spot names); a map that fails the check is refused whole with a ContentError naming the file
// and every problem.
engine::GameObject& LoadWorldMap(engine::Engine& engine, const std::filesystem::path& file,
                                 const engine::assets::MapLoadOptions& options = {});
engine::GameObject& LoadWorldMap(engine::Engine& engine, engine::assets::TiledMap map,
                                 const engine::assets::MapLoadOptions& options = {});

}  // namespace game
