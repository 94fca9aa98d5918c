#pragma once
#include <string>

#include "engine/core/TemplateRegistry.h"
#include "game/player/PlayerParts.h"  // MakePlayerTemplate

namespace game {

// Registers every component class of the engine and the game by name and installs the player
// assembly. Call once at start-up, before any map or template is built.
void RegisterGameComponents();

}  // namespace game
