/*
 * Translates a map's name and finds the map area under a point through a physics query.
 */
#include "game/world/MapModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LanguageModule.h"

namespace game {

std::string MapModule::MapName() const { return LanguageModule::Singleton().GetText(mapName); }

const MapModule* MapModule::At(engine::Engine& engine, engine::Vector2 point) {
  auto& world = engine::physics::PhysicsWorld::Of(engine);
  const int layer = world.layers().NameToLayer("MapConfiner");
  // A negative layer must not reach the shift below, which turns index 8 into the mask 256.
  if (layer < 0) return nullptr;
  engine::Collider2D* area = world.OverlapPoint(point, 1 << layer);
  return area ? area->GetComponent<MapModule>() : nullptr;
}

}  // namespace game
