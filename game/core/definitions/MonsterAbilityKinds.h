#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Ability.h"

namespace game {

// The kinds of monster abilities, as data: the monster side of the server carries out what
// each one does, and the clients play its effects.
class MonsterAreaAttack : public MonsterAbility {
 public:
  EffectIdentifier areaEffectId = EffectIdentifier::None;
  int32_t areaEffectAmount = 1;
  float areaEffectInterval = 0;
  AreaEffectTarget areaEffectTarget = AreaEffectTarget::Caster;
  int32_t damageImpactAmount = 1;
  float damageImpactInterval = 0;
  float firstDamageImpactDelay = 0;  // seconds, real time
  EffectIdentifier damageEffectId = EffectIdentifier::None;
  bool showMultipleDamageEffects = false;
};

// The area around the target instead of the monster.
class MonsterTargetAreaAttack final : public MonsterAreaAttack {
 public:
  float AreaRange = 0;
};

class MonsterDirectAttack final : public MonsterAbility {
 public:
  EffectIdentifier damageEffectId = EffectIdentifier::None;
  int32_t damageImpactAmount = 1;
};

class MonsterSelfBoost final : public MonsterAbility {
 public:
  EffectIdentifier castEffectId = EffectIdentifier::None;
  EffectIdentifier boostEffectId = EffectIdentifier::None;
  float boostDelay = 0;  // seconds, game time
};

class MonsterSelfHealing final : public MonsterAbility {
 public:
  EffectIdentifier castEffectId = EffectIdentifier::None;
  EffectIdentifier healingEffectId = EffectIdentifier::None;
  float healingDelay = 0;  // seconds, game time
};

}  // namespace game
