#pragma once
#include "engine/core/TemplateRegistry.h"

namespace game {

// Registers every component class of the engine and the game by name. Call once at start-up,
// before any map or template is built.
void RegisterGameComponents();

// The player object: every player component, built the same on both sides.
engine::ObjectTemplate MakePlayerTemplate(const std::string& name = "Player");

}  // namespace game
