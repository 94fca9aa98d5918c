#pragma once
#include <cstdint>

#include "game/core/IConditionTarget.h"
#include "game/core/definitions/Condition.h"

namespace game {

// The amount of one over-time tick: Power percent of the hit or heal that applied it, rounded
// half to even, at least 1.
int32_t OverTimeAmount(int32_t damageTaken, int32_t power);

class DamageOverTimeCondition final : public Condition {
 public:
  int32_t Power = 0;  // percent
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  // Also the damage text, in the condition's colour.
  void PlayEffectsOnClient(engine::GameObject* caster, engine::GameObject& target, int32_t damage,
                           bool critical) const override;
  bool WaitsBeforeFirstActivation() const override { return true; }
};

class HealOverTimeCondition final : public Condition {
 public:
  int32_t Power = 0;  // percent
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  bool WaitsBeforeFirstActivation() const override { return true; }
};

// A sum the condition adds to while it lasts, and takes back when it ends; the kinds that show
// their effect also play it at each activation.
class BoostCondition : public Condition {
 public:
  BoostCondition(ConditionBoost boost, bool effectsOnActivation)
      : boost_(boost), effectsOnActivation_(effectsOnActivation) {}
  float Amount = 0;
  void StartedOnServer(engine::GameObject* caster, engine::GameObject& target,
                       int32_t damageTaken) const override;
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;

 private:
  ConditionBoost boost_;
  bool effectsOnActivation_;
};

class DamageBoostCondition final : public BoostCondition {
 public:
  DamageBoostCondition() : BoostCondition(ConditionBoost::Damage, false) {}
};
class DefenseBoostCondition final : public BoostCondition {
 public:
  DefenseBoostCondition() : BoostCondition(ConditionBoost::Defense, true) {}
};
// Its amount enters experience gains as a factor.
class ExperienceBoostCondition final : public BoostCondition {
 public:
  ExperienceBoostCondition() : BoostCondition(ConditionBoost::Experience, true) {}
};
class HealthBoostCondition final : public BoostCondition {
 public:
  HealthBoostCondition() : BoostCondition(ConditionBoost::Health, false) {}
};
class ManaBoostCondition final : public BoostCondition {
 public:
  ManaBoostCondition() : BoostCondition(ConditionBoost::Mana, false) {}
};
class StaminaBoostCondition final : public BoostCondition {
 public:
  StaminaBoostCondition() : BoostCondition(ConditionBoost::Stamina, false) {}
};
class SpeedBoostCondition final : public BoostCondition {
 public:
  SpeedBoostCondition() : BoostCondition(ConditionBoost::Speed, true) {}
};

// A slowed monster also shows the condition's colour.
class SlowMovementCondition final : public BoostCondition {
 public:
  SlowMovementCondition() : BoostCondition(ConditionBoost::SlowSpeed, true) {}
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;
};

// Paralysis holds from the first activation; its end frees the target even while another
// paralysing condition lasts.
class StopMovementCondition final : public Condition {
 public:
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;
};

class InvisibilityCondition final : public Condition {
 public:
  void StartedOnServer(engine::GameObject* caster, engine::GameObject& target,
                       int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;
};

class ProtectionCondition final : public Condition {
 public:
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;
};

class LoginProtectionCondition final : public Condition {
 public:
  void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                         int32_t damageTaken) const override;
  void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const override;
};

}  // namespace game
