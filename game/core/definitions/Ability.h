#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Identifiers.h"

namespace game {

// The fields shared by every ability definition. The ability kinds and their operations build
// on these three families.
class Ability {
 public:
  virtual ~Ability() = default;

  AbilityIdentifier AbilityId = AbilityIdentifier::None;
  bool DefaultAttack = false;
  float Reach = 0;  // world units
  game::AbilityType AbilityType = game::AbilityType::Melee;
  std::vector<ConditionIdentifier> Conditions;  // applied to every creature it affects, in order
  bool BlockLogout = false;
};

class PlayerAbility : public Ability {
 public:
  std::string Icon;  // picture asset path
  std::string Name;  // translation keys
  std::string Description;
  float Cooldown = 0;  // seconds
  game::AnimationType AnimationType = game::AnimationType::Attack;
  int32_t Power = 0;
  int32_t RequiredLevel = 0;
  int32_t RequiredMana = 0;
  game::EquipmentType RequiredEquipmentType = game::EquipmentType::Any;
  float DamageDrainPercent = 0;
};

class MonsterAbility : public Ability {
 public:
  float DamageDrainPercent = 0;
};

class PetAbility : public Ability {
 public:
  int32_t Power = 0;
  float Cooldown = 0;  // seconds
};

}  // namespace game
