#pragma once
#include "game/core/Identifiers.h"

namespace game {

// What the character's drawing needs of its movement: the facing, and a hold on walking while
// an attack or a cast plays. The movement component implements it.
class IMovementControl {
 public:
  virtual ~IMovementControl() = default;
  virtual game::Direction Facing() const = 0;
  virtual void StopMovements() = 0;
  virtual void ResumeMovements() = 0;
};

// The equipment type of the item a character wears in a slot; Any for an empty slot.
class IEquippedTypes {
 public:
  virtual ~IEquippedTypes() = default;
  virtual EquipmentType EquippedType(EquipmentSlot slot) const = 0;
};

}  // namespace game
