#include "app/ClientDefinitions.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/DatabaseModule.h"

namespace app {

void AddClientDefinitions(engine::Engine& engine) {
  engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
}

}  // namespace app
