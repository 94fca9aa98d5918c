#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// The sums a creature's conditions add to, each in the unit of its field.
enum class ConditionBoost { Speed, Damage, Defense, Mana, Health, SlowSpeed, Stamina, Experience };

// What the condition kinds change on the creature carrying them (server), found on the target
// as a component; a target without it is left alone.
class IConditionTarget {
 public:
  virtual ~IConditionTarget() = default;
  virtual void AddBoost(ConditionBoost boost, float amount) = 0;
  virtual void SetParalyzed(bool paralyzed) = 0;
  // A condition never ends an invisibility a game master switched on.
  virtual void SetInvisible(bool invisible) = 0;
  virtual void SetProtected(bool value) = 0;
  virtual void SetLoginProtected(bool value) = 0;
  // Every observer plays the condition's effects on this creature.
  virtual void PlayConditionEffects(engine::GameObject* caster, ConditionIdentifier condition,
                                    int32_t amount, bool critical) = 0;
  // Monsters show slows and paralysis in the condition's colour; players ignore it.
  virtual void SetTint(engine::Color colour) = 0;
};

// One hit as the victim took it.
struct TakenHit {
  int32_t damage = 0;
  bool critical = false;
  bool armorBlock = false;
};

// A creature that takes damage and healing (server).
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual TakenHit TakeDamage(engine::GameObject* attacker, int32_t damage, bool ignoreDefense,
                              bool ignoreArmor) = 0;
  // The amount healed; 0 when nothing was.
  virtual int32_t Heal(engine::GameObject* healer, int32_t amount) = 0;
};

}  // namespace game
