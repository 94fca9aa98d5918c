#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::assets {

class ShapeFactory;
struct TiledMap;

struct MapLoadOptions {
  // World position of the map's lower-left corner: maps sit side by side in one world.
  Vector2 offset{};
  // A dedicated server: no tile layers, no visual components (out of templates, or the one an
  // object's class names: such an object stays only for its collider), and no objects whose
  // "clientOnly" property is true. Gameplay components are never left out with a visual one.
  bool server = false;
  // Colliders through the physics components when null.
  ShapeFactory* shapes = nullptr;
  // Loading from a file: the folder that the map and every file it names must lie in; the map's
  // own folder when empty.
  std::filesystem::path content{};
};

// Instantiates a map additively under a new root object named after the map, one tile per world
// unit, y up. Every layer becomes a child object named after it; objects are built from the
// template or component type their class names, or plain when it names neither (with a warning).
// Custom properties set the fields of those components ("Field", or "Type.Field" for a template
// whose components share a field name). Object layers named after a physics layer, or whose
// "collisionLayer" property names one, turn their shapes into colliders ("isTrigger" on the layer
// or the object makes triggers).
// All or nothing: on any problem every object made so far is gone (before any Awake ran) and a
// ContentError lists every problem. Loading a map name that is already loaded is an error.
GameObject& LoadMap(Engine& engine, const TiledMap& map, const MapLoadOptions& options = {});
// Takes the tile data instead of copying it.
GameObject& LoadMap(Engine& engine, TiledMap&& map, const MapLoadOptions& options = {});
GameObject& LoadMap(Engine& engine, const std::filesystem::path& file,
                    const MapLoadOptions& options = {});

// Destroys a loaded map's root at the end of the frame; false when no map of that name is loaded.
bool UnloadMap(Engine& engine, std::string_view name);
// True while a map of exactly that name is loaded (unloading ends it at once).
bool IsMapLoaded(Engine& engine, std::string_view name);
// The root object of a loaded map, or null.
GameObject* LoadedMapRoot(Engine& engine, std::string_view name);
// The roots of every loaded map, by name.
std::vector<GameObject*> LoadedMapRoots(Engine& engine);

}  // namespace engine::assets
