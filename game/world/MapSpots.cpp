/*
 * Looks up named objects in the object trees of loaded maps and checks a map's parsed data for
 * ambiguous spot names. A lookup returns the first match of a depth-first walk, so a second object
 * of the same name in that map would stay hidden from it. The check reports such names; it works
 * on the TiledMap alone and shares no state with the lookups.
 */
#include "game/world/MapSpots.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>

#include "engine/assets/MapLoader.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

// Properties whose text names a spot of the map.
constexpr std::string_view kSpotProperties[] = {"destinationSpot", "respawnSpotName"};

// Compares a child before its descendants and finishes its subtree before the next sibling. The
// starting object's own name is not compared.
engine::GameObject* FindBelow(engine::GameObject& object, std::string_view name) {
  for (engine::GameObject* child : object.children()) {
    if (!child) continue;
    if (child->name() == name) return child;
    if (engine::GameObject* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Lists a layer's own objects before those of its nested layers. The pointers lead into the layers
// passed in, which must stay unchanged while the list is used.
void CollectObjects(const std::vector<engine::assets::TiledLayer>& layers,
                    std::vector<const engine::assets::TiledObject*>& out) {
  for (const auto& layer : layers) {
    for (const auto& object : layer.objects) out.push_back(&object);
    CollectObjects(layer.layers, out);
  }
}

}  // namespace

engine::GameObject* FindSpot(engine::Engine& engine, std::string_view map, std::string_view name) {
  if (name.empty()) return nullptr;
  engine::GameObject* root = engine::assets::LoadedMapRoot(engine, map);
  return root ? FindBelow(*root, name) : nullptr;
}

std::vector<engine::GameObject*> FindSpots(engine::Engine& engine, std::string_view name) {
  std::vector<engine::GameObject*> found;
  if (name.empty()) return found;
  for (engine::GameObject* root : engine::assets::LoadedMapRoots(engine))
    if (engine::GameObject* spot = FindBelow(*root, name)) found.push_back(spot);
  return found;
}

std::vector<std::string> CheckSpotNames(const engine::assets::TiledMap& map) {
  std::vector<const engine::assets::TiledObject*> objects;
  CollectObjects(map.layers, objects);

  std::map<std::string, std::vector<int32_t>> byName;  // object ids under each name
  std::map<std::string, bool> spots;
  for (const auto* object : objects) {
    if (object->name.empty()) continue;
    byName[object->name].push_back(object->id);
    // A plain point marks a place; points of a class are things placed there (spawners).
    if (object->shape == engine::assets::TiledShape::Point && object->className.empty())
      spots[object->name] = true;
  }
  for (const auto* object : objects)
    for (std::string_view property : kSpotProperties)
      if (const auto* p = engine::assets::FindProperty(object->properties, property))
        if (const auto* name = std::get_if<std::string>(&p->value); name && !name->empty())
          spots[*name] = true;

  std::vector<std::string> problems;
  // Only shared names give a line: if objects 4 and 9 are both called "gate" and 4 is a plain
  // point, the ids listed are 4, 9. A name that no object carries is passed over.
  for (const auto& [name, isSpot] : spots) {
    auto it = byName.find(name);
    if (it == byName.end() || it->second.size() < 2) continue;
    problems.push_back(
        fmt::format("spot '{}' is the name of {} objects (ids {}); a spot name "
                    "must name one object of its map",
                    name, it->second.size(), fmt::join(it->second, ", ")));
  }
  return problems;
}

}  // namespace game
