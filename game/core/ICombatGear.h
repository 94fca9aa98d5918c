#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace game {

// What the combat, attribute and speed rules read of a character's equipment, sigils, bag and
// premium. A character without this component fights with none of them.
class ICombatGear {
 public:
  virtual ~ICombatGear() = default;
  // The equipment's combined statistics; 0 when nothing adds to them.
  virtual float AdjustedAttack() const = 0;
  virtual float AdjustedDefense() const = 0;
  virtual float AdjustedArmor() const = 0;
  virtual float AdjustedSpeed() const = 0;
  // Percent added to the distance hit chance.
  virtual float AdjustedHitChance() const { return 0; }
  virtual int32_t AttributeBonus(AttributeType type) const = 0;
  // True when the off-hand slot holds a shield or a grimoire.
  virtual bool OffHandBlocks() const = 0;
  // The power of an owned sigil; 0 without it.
  virtual int32_t SigilPower(SigilIdentifier sigil) const = 0;
  // Slots the bag holds beyond its capacity.
  virtual int32_t OverCapacitySlots() const = 0;
  virtual bool HasPremium() const = 0;
};

}  // namespace game
