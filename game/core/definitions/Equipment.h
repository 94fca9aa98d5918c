#pragma once
#include <cstdint>
#include <vector>

#include "game/core/definitions/Item.h"

namespace game {

// An item that is worn; equipping is the inventory's business.
class Equipment : public Item {
 public:
  int32_t Attack = 0;
  int32_t Defense = 0;
  int32_t Armor = 0;
  int32_t PetAttack = 0;
  int32_t HitChance = 0;
  int32_t Speed = 0;
  bool TwoHanded = false;
  game::EquipmentSlot EquipmentSlot = game::EquipmentSlot::None;
  game::EquipmentType EquipmentType = game::EquipmentType::Any;
  std::vector<AttributeBoost> AttributeBoosts;

  bool IsAmmo() const;
  bool IsShield() const;
  bool IsWeapon() const;
  bool IsArmor() const;
  bool IsAetherCore() const;

  std::string BuildDescription(const Translate& translate,
                               const DatabaseModule& database) const override;
};

class Weapon : public Equipment {
 public:
  AttackAnimationType AnimationType = AttackAnimationType::Slash;
};

// Worn in the pet slot: summons its pet.
class AetherCore : public Equipment {
 public:
  PetIdentifier PetId = PetIdentifier::None;
};

}  // namespace game
