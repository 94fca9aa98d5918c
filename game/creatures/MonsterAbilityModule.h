#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

class MonsterAbility;
class MonsterAreaAttack;
struct MonsterAbilitySetup;

// One ability of a monster and its cooldown.
struct MonsterAbilityData {
  const MonsterAbility* Ability = nullptr;
  AbilityState State = AbilityState::Cooldown;
  float CooldownTime = 0;  // seconds left
};

// The cooldown records of a monster's abilities and their use on its target (server).
class MonsterAbilityModule final : public engine::Component {
 public:
  std::map<AbilityIdentifier, MonsterAbilityData> MonsterAbilities;

  // The record of a setup row, made on the first pass: a default attack is ready at once, any
  // other waits its interval.
  void CreateRecord(const MonsterAbilitySetup& row, const MonsterAbility* ability);
  // Fires the ability at the current target when its record is ready, the monster can act, the
  // target is valid and in reach, and the chance roll succeeds. The cooldown starts before the
  // roll.
  void UseAbility(AbilityIdentifier ability, float interval, float chance);
  void UpdateCooldown(AbilityIdentifier ability);

  // What the abilities do (server).
  static bool Validate(const engine::GameObject* caster, const engine::GameObject* target);
  static bool ValidatePosition(engine::Vector2 castingPoint, engine::Vector2 targetPosition,
                               float maxDistance);
  void ActivateOnServer(const MonsterAbility& ability, engine::GameObject& target);
  // The damage the player took, after its own defence.
  int32_t CalculateAndApplyDamage(const MonsterAbility& ability, engine::GameObject& target);
  void CalculateAndApplyHealing(const MonsterAbility& ability, engine::GameObject& target);
  void ApplyConditions(const MonsterAbility& ability, engine::GameObject& target, int32_t value);

 protected:
  void Update() override;

 private:
  engine::Routine AreaAttack(const MonsterAreaAttack* ability, engine::Ref<engine::GameObject> target,
                             bool aroundTarget);
  void HitArea(const MonsterAreaAttack& ability, engine::Vector2 centre, float radius);
};

}  // namespace game
