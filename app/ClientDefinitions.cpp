/*
 * Puts the database component on an object of its own, and registers the projectile, creature and
 * world clock templates with the engine.
 */
#include "app/ClientDefinitions.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/combat/ProjectileModule.h"
#include "game/core/DatabaseModule.h"
#include "game/creatures/CreatureComponents.h"
#include "game/world/WorldClock.h"

namespace app {

void AddClientDefinitions(engine::Engine& engine) {
  engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
}

void RegisterSpawnedTemplates(engine::Engine& engine, const std::string& content) {
  engine.templates().Register(game::MakeProjectileTemplate());
  game::RegisterCreatureTemplates(engine);
  // The clock's settings are read once, here, from settings/world.json under the content folder.
  engine.templates().Register(game::MakeWorldClockTemplate(game::WorldClockSettings::Load(
      std::filesystem::path(content) / "settings" / "world.json")));
}

}  // namespace app
