#pragma once
#include <string>

#include "engine/core/TemplateRegistry.h"

namespace engine {
class Engine;
}

namespace game {

// Registers the monster, spawner, world-boss and ground-item components by name.
void RegisterCreatureComponents();

// A monster: body, conditions, combat, abilities, AI and the area that finds players.
engine::ObjectTemplate MakeMonsterTemplate(const std::string& name = "Monster");
// An item lying on the ground, with its glow, light and selection marker.
engine::ObjectTemplate MakeGroundItemTemplate(const std::string& name = "GroundItem");
// Both templates, on one engine (server and clients alike).
void RegisterCreatureTemplates(engine::Engine& engine);

}  // namespace game
