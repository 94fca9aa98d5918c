/*
 * Builds the template of a player that carries the economy components, for tests to create objects
 * from. The component types are registered first, because the template refers to each of them only
 * by its name.
 */
#pragma once
#include "engine/core/TemplateRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/player/GameComponents.h"

namespace testing_support {

// A player object with the premium, offline-training, market and pet components.
inline engine::ObjectTemplate ServicePlayerTemplate() {
  engine::physics::RegisterPhysicsComponents();
  game::RegisterGameComponents();
  engine::ObjectTemplate player;
  player.name = "Player";
  player.components = {{"NetworkIdentity", {}},     {"Rigidbody2D", {}},
                       {"PlayerPremiumModule", {}}, {"PlayerOfflineTrainingModule", {}},
                       {"PlayerMarketModule", {}},  {"PlayerPetModule", {}}};
  return player;
}

}  // namespace testing_support
