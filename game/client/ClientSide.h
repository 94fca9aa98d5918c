#pragma once

namespace engine {
class Component;
}

namespace game {

// A dedicated server: its server runs and no client of its own does. Client-only pieces that a
// server's scene may still hold stay idle there.
bool OnDedicatedServer(const engine::Component& component);

}  // namespace game
