#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::assets {
struct TiledMap;
}

namespace game {

// Spots are named objects of a map that teleports, respawn totems and respawns lead to. A name
// means one object within its map; two maps may each have a spot of the same name.

// The object of that name in the loaded map, or null.
engine::GameObject* FindSpot(engine::Engine& engine, std::string_view map, std::string_view name);
// Every object of that name, over all loaded maps.
std::vector<engine::GameObject*> FindSpots(engine::Engine& engine, std::string_view name);

// What is wrong with the spot names of a map, one line per problem: a name that a teleport or a
// respawn totem of the map leads to, or that a plain point object (no class) carries, must name
// one object of the map.
std::vector<std::string> CheckSpotNames(const engine::assets::TiledMap& map);

}  // namespace game
