#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// The fields shared by every condition definition; the condition kinds build on it. Definitions
// are read-only: what a condition changes lives on its target.
class Condition {
 public:
  virtual ~Condition() = default;

  ConditionIdentifier ConditionId = ConditionIdentifier::Burning;
  std::string Icon;  // picture asset path
  std::string Name;  // translation keys
  std::string Description;
  float IntervalDuration = 0;   // seconds between activations
  float ConditionDuration = 0;  // seconds in all
  EffectIdentifier EffectId = EffectIdentifier::None;
  engine::Color EffectColor{1, 1, 1, 1};

  // Server; each does nothing in the base. The caster may be gone (null).
  virtual void StartedOnServer(engine::GameObject* caster, engine::GameObject& target,
                               int32_t damageTaken) const;
  virtual void ActivatedOnServer(engine::GameObject* caster, engine::GameObject& target,
                                 int32_t damageTaken) const;
  virtual void FinishedOnServer(engine::GameObject* caster, engine::GameObject& target) const;
  // Clients: plays the effect at the target.
  virtual void PlayEffectsOnClient(engine::GameObject* caster, engine::GameObject& target,
                                   int32_t damage, bool critical) const;
  // Damage and healing over time wait one interval before they first act.
  virtual bool WaitsBeforeFirstActivation() const { return false; }

 protected:
  void PlayEffect(engine::GameObject& target) const;
};

}  // namespace game
