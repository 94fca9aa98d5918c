#pragma once
#include <cstdint>
#include <vector>

#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

class Condition;

// What the ability definitions reach on the creatures they act on. Each is a component of the
// caster or of the target; a creature without one skips that step. Monsters and pets use the
// same ones: an ability hits, heals and notifies a monster exactly as it does a player.

// The component that relays a creature's ability use and the impacts it receives to every
// observer (the player's ability component, a monster's or a pet's component).
class IAbilityEffects {
 public:
  virtual ~IAbilityEffects() = default;
  // Server: every observer plays the cast of the ability by this creature.
  virtual void PlayCastAbilityEffects(engine::GameObject* target, AbilityIdentifier ability) = 0;
  // Server: every observer plays the impact of the attacker's ability on this creature.
  virtual void PlayImpactAbilityEffects(engine::GameObject* attacker, AbilityIdentifier ability,
                                        int32_t damage, bool critical, bool armorBlock) = 0;
};

// A player's attack and healing rolls (the combat component), server.
class IAbilityAttacker {
 public:
  virtual ~IAbilityAttacker() = default;
  virtual int32_t CalculateMeleeDamage(int32_t abilityPower) = 0;
  virtual int32_t CalculateDistanceDamage(int32_t abilityPower) = 0;
  virtual int32_t CalculateMagicDamage(int32_t abilityPower) = 0;
  virtual int32_t CalculateHealing(int32_t abilityPower) = 0;
  // Percent.
  virtual float GetDistanceHitChance(int32_t distanceFromTarget, float bonusHitChance) const = 0;
};

// Adds a condition definition to the creature (its condition component), server.
class IConditionReceiver {
 public:
  virtual ~IConditionReceiver() = default;
  virtual void AddCondition(const Condition& condition, engine::GameObject* caster,
                            int32_t damageTaken) = 0;
};

// The creatures around a player (its target detector), in the detector's order. Reading may
// look at the area first.
class INearbyCreatures {
 public:
  virtual ~INearbyCreatures() = default;
  virtual std::vector<engine::GameObject*> NearbyPlayerObjects() = 0;
  virtual std::vector<engine::GameObject*> NearbyMonsterObjects() = 0;
};

// A monster that abilities train on for free.
class ITrainingTarget {
 public:
  virtual ~ITrainingTarget() = default;
  virtual bool IsTrainingMonster() const = 0;
};

// A player's light timer.
class IPlayerLight {
 public:
  virtual ~IPlayerLight() = default;
  virtual void ResetTimer(int32_t minutes) = 0;
};

// Plays the caster's animation of an ability use (the player's animation driver), clients.
class IPlayerAnimation {
 public:
  virtual ~IPlayerAnimation() = default;
  virtual void Animate(AnimationType animation) = 0;
};

// A player's ammunition (the inventory component).
class IPlayerAmmunition {
 public:
  virtual ~IPlayerAmmunition() = default;
  virtual int32_t GetAmmoQuantity(EquipmentType ammoType) const = 0;
  // Server: false, taking nothing, when fewer are carried.
  virtual bool ConsumeAmmo(EquipmentType ammoType, int32_t quantity) = 0;
};

}  // namespace game
