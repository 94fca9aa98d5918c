#pragma once
#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// Brings out and sends away the pet of the aether core that the player wears.
class PlayerPetModule final : public engine::net::NetworkBehaviour {
 public:
  // Synchronised to every observer; change bit 1. The pet that is out or on its way.
  engine::net::SyncVar<PetIdentifier> SummonedPetId{this, PetIdentifier::None};

  // Server: summons the pet of the equipped aether core, for a character with a connection.
  void SummonPetIfAvailable();

  void OnStartServer() override;

 private:
  // The aether core in the pet slot names the pet to summon; this comes with the equipment rules.
  void SummonEquippedPet();

  // Server only.
  engine::Ref<engine::GameObject> summonedPet;
  bool summoning = false;
};

}  // namespace game
