#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace app {

// The definition registry on the client: class names and icons of the character list, and what
// the player's components look up once the character is in the world.
void AddClientDefinitions(engine::Engine& engine);

// The templates of every networked object the server spawns (players aside), built here the same
// way: projectiles, creatures and the world's clock with the content's settings.
void RegisterSpawnedTemplates(engine::Engine& engine, const std::string& content);

}  // namespace app
