#pragma once

namespace engine {
class GameObject;
}

namespace game {

// A creature that fights for a player (a pet): what it kills is credited to its owner.
class IOwnedCreature {
 public:
  virtual ~IOwnedCreature() = default;
  // Null when it has no owner (or the owner has left).
  virtual engine::GameObject* OwnerObject() const = 0;
};

// The object a kill counts for: the owner of a pet that made it, else the killer itself.
engine::GameObject* CreditedKiller(engine::GameObject* killer);

}  // namespace game
