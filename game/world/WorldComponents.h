#pragma once

namespace game {

// Registers the map components of the world (areas, zones, triggers, teleports) for the maps.
void RegisterWorldComponents();

}  // namespace game
