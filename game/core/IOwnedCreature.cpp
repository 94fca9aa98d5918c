/*
 * Credits a kill to the owner of the creature that made it; an ownerless killer keeps its own.
 */
#include "game/core/IOwnedCreature.h"

#include "engine/core/GameObject.h"

namespace game {

engine::GameObject* CreditedKiller(engine::GameObject* killer) {
  if (!killer) return nullptr;
  if (auto* owned = killer->GetComponent<IOwnedCreature>())
    if (engine::GameObject* owner = owned->OwnerObject()) return owner;
  return killer;
}

}  // namespace game
