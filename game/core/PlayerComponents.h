#pragma once

namespace game {

// Registers the player object's core components by class name. Call once at start-up.
void RegisterCorePlayerComponents();

}  // namespace game
