#pragma once

namespace engine {
class Engine;
}

namespace app {

// The definition registry on the client: class names and icons of the character list, and what
// the player's components look up once the character is in the world.
void AddClientDefinitions(engine::Engine& engine);

}  // namespace app
