#include "game/economy/PlayerPetModule.h"

#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"

namespace game {

void PlayerPetModule::OnStartServer() { SummonPetIfAvailable(); }

void PlayerPetModule::SummonPetIfAvailable() {
  SERVER_ONLY();
  // A character kept in the world without its owner (logout block, offline market) has no pet.
  if (!connectionToClient()) return;
  SummonEquippedPet();
}

void PlayerPetModule::SummonEquippedPet() {}

}  // namespace game
