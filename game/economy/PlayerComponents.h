#pragma once

namespace game {

// Registers the player object's item, progression and appearance components under their class
// names. Call once at start-up, before any engine loads a template.
void RegisterEconomyPlayerComponents();

}  // namespace game
