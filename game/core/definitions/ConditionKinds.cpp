/*
 * Carries out what the kinds of condition do to their target: on the server when they start,
 * activate or finish, and on clients when their effects play. The hooks are const, so changes go
 * through the target's IConditionTarget or IDamageable component, and a target without the
 * component a step needs is passed over. Boosts, tints and flags set by a start or an activation
 * are taken back by the finish, so the hooks have to be called in pairs. Damage and healing ticks
 * are not undone.
 */
#include "game/core/definitions/ConditionKinds.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rounding.h"
#include "game/core/definitions/Effect.h"

namespace game {

namespace {

// Gives null for a target without the component, so callers test the result before using it.
IConditionTarget* ConditionsOf(engine::GameObject& target) {
  return target.GetComponent<IConditionTarget>();
}

// Hands on the condition's identifier with the amount, not the definition itself. Kinds that have
// no number to show pass 0 and false.
void PlayEffects(engine::GameObject* caster, engine::GameObject& target, const Condition& c,
                 int32_t amount, bool critical) {
  if (auto* conditions = ConditionsOf(target))
    conditions->PlayConditionEffects(caster, c.ConditionId, amount, critical);
}

}  // namespace

// The product is formed in float, so a large hit does not overflow int32_t before the division.
// Power 15 on a hit of 50 gives 7.5, which rounds to 8; power 10 on a hit of 5 gives 0.5, which
// rounds to 0 and is raised to 1. Negative results become 1 as well.
int32_t OverTimeAmount(int32_t damageTaken, int32_t power) {
  const int32_t n = engine::RoundToInt(static_cast<float>(damageTaken) *
                                       static_cast<float>(power) / 100.0f);
  return n < 2 ? 1 : n;
}

void DamageOverTimeCondition::ActivatedOnServer(engine::GameObject* caster,
                                                engine::GameObject& target,
                                                int32_t damageTaken) const {
  auto* victim = target.GetComponent<IDamageable>();
  if (!victim) return;
  const TakenHit hit = victim->TakeDamage(caster, OverTimeAmount(damageTaken, Power), true, true);
  // Sends what TakeDamage reported, which need not be the amount asked for.
  PlayEffects(caster, target, *this, hit.damage, hit.critical);
}

void DamageOverTimeCondition::PlayEffectsOnClient(engine::GameObject* caster,
                                                  engine::GameObject& target, int32_t damage,
                                                  bool critical) const {
  // The qualified name picks the base version; a plain call would enter this override again
  // without end.
  Condition::PlayEffectsOnClient(caster, target, damage, critical);
  PlayDamageText(target, EffectColor, damage, critical, "\n<size=3><color=orange>");
}

void HealOverTimeCondition::ActivatedOnServer(engine::GameObject* caster,
                                              engine::GameObject& target,
                                              int32_t damageTaken) const {
  auto* patient = target.GetComponent<IDamageable>();
  if (!patient) return;
  const int32_t healed = patient->Heal(caster, OverTimeAmount(damageTaken, Power));
  PlayEffects(caster, target, *this, healed, false);
}

void BoostCondition::StartedOnServer(engine::GameObject*, engine::GameObject& target,
                                     int32_t) const {
  // Boosts are sums: conditions of 10 and 5 on the same boost add up to 15, and each finish takes
  // back its own share.
  if (auto* conditions = ConditionsOf(target)) conditions->AddBoost(boost_, Amount);
}

void BoostCondition::ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                                       int32_t) const {
  // Damage, health, mana and stamina boosts are built with false and stay silent; defense,
  // experience, speed and slow are built with true.
  if (effectsOnActivation_) PlayEffects(caster, target, *this, 0, false);
}

void BoostCondition::FinishedOnServer(engine::GameObject*, engine::GameObject& target) const {
  // Cancels exactly one start. A second start without a finish between them would leave one Amount
  // behind.
  if (auto* conditions = ConditionsOf(target)) conditions->AddBoost(boost_, -Amount);
}

void SlowMovementCondition::ActivatedOnServer(engine::GameObject* caster,
                                              engine::GameObject& target,
                                              int32_t damageTaken) const {
  BoostCondition::ActivatedOnServer(caster, target, damageTaken);
  // The tint is set again at each activation, while the boost itself was added once, at the start.
  if (auto* conditions = ConditionsOf(target)) conditions->SetTint(EffectColor);
}

void SlowMovementCondition::FinishedOnServer(engine::GameObject* caster,
                                             engine::GameObject& target) const {
  BoostCondition::FinishedOnServer(caster, target);
  if (auto* conditions = ConditionsOf(target)) conditions->SetTint({1, 1, 1, 1});
}

void StopMovementCondition::ActivatedOnServer(engine::GameObject* caster,
                                              engine::GameObject& target, int32_t) const {
  auto* conditions = ConditionsOf(target);
  if (!conditions) return;
  // A flag, not a count: however many activations set it, one finish clears it.
  conditions->SetParalyzed(true);
  PlayEffects(caster, target, *this, 0, false);
  conditions->SetTint(EffectColor);
}

void StopMovementCondition::FinishedOnServer(engine::GameObject*,
                                             engine::GameObject& target) const {
  auto* conditions = ConditionsOf(target);
  if (!conditions) return;
  conditions->SetParalyzed(false);
  conditions->SetTint({1, 1, 1, 1});
}

void InvisibilityCondition::StartedOnServer(engine::GameObject* caster, engine::GameObject& target,
                                            int32_t) const {
  auto* conditions = ConditionsOf(target);
  if (!conditions) return;
  // Switched at the start and not at activations, so the interval has no bearing on it. The effect
  // plays once when the target vanishes and once when it returns.
  conditions->SetInvisible(true);
  PlayEffects(caster, target, *this, 0, false);
}

void InvisibilityCondition::FinishedOnServer(engine::GameObject* caster,
                                             engine::GameObject& target) const {
  auto* conditions = ConditionsOf(target);
  if (!conditions) return;
  conditions->SetInvisible(false);
  PlayEffects(caster, target, *this, 0, false);
}

void ProtectionCondition::ActivatedOnServer(engine::GameObject*, engine::GameObject& target,
                                            int32_t) const {
  // StartedOnServer is not overridden, so the protection begins with the first activation. No
  // effects are sent.
  if (auto* conditions = ConditionsOf(target)) conditions->SetProtected(true);
}

void ProtectionCondition::FinishedOnServer(engine::GameObject*, engine::GameObject& target) const {
  if (auto* conditions = ConditionsOf(target)) conditions->SetProtected(false);
}

void LoginProtectionCondition::ActivatedOnServer(engine::GameObject*, engine::GameObject& target,
                                                 int32_t) const {
  // Kept apart from SetProtected, so that each finish clears what its own kind has set.
  if (auto* conditions = ConditionsOf(target)) conditions->SetLoginProtected(true);
}

void LoginProtectionCondition::FinishedOnServer(engine::GameObject*,
                                                engine::GameObject& target) const {
  if (auto* conditions = ConditionsOf(target)) conditions->SetLoginProtected(false);
}

}  // namespace game
