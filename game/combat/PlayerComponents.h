#pragma once

namespace game {

// Registers the player object's combat components by class name. Call once at start-up.
void RegisterCombatPlayerComponents();

}  // namespace game
