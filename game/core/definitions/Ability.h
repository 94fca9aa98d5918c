#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace engine {
class GameObject;
}

namespace game {

// The fields shared by every ability definition, and its four operations. A definition holds no
// state of a single use: caster, target and pending delays live in the calls and routines a use
// starts. Caster and target may be absent (null). The bare families do nothing and pass no
// validation; their kinds give them behaviour.
class Ability {
 public:
  virtual ~Ability() = default;

  AbilityIdentifier AbilityId = AbilityIdentifier::None;
  bool DefaultAttack = false;
  float Reach = 0;  // world units
  game::AbilityType AbilityType = game::AbilityType::Melee;
  std::vector<ConditionIdentifier> Conditions;  // applied to every creature it affects, in order
  bool BlockLogout = false;

  // Both sides: the client checks before it asks, the server again before it acts.
  virtual bool Validate(engine::GameObject* caster, engine::GameObject* target) const;
  // Server, once the use was validated and paid for.
  virtual void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const;
  // Every observing client.
  virtual void PlayCastEffectsOnClient(engine::GameObject* caster,
                                       engine::GameObject* target) const;
  // Every observing client; the support kinds receive the healed amount as damage.
  virtual void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                         int32_t damage, bool critical, bool armorBlock) const;

  // The clock a delayed step waits on: real time ignores the engine's time scale.
  enum class Clock { Real, Game };
  using Step = std::function<void(engine::GameObject* caster, engine::GameObject* target)>;
  // Runs the step now when the delay is exactly 0 (unless it must wait a frame), else once after
  // the delay, from the network manager so that it outlives the caster. A caster or target
  // gone meanwhile reaches the step as null.
  static void RunAfter(float delay, Clock clock, engine::GameObject* caster,
                       engine::GameObject* target, Step step, bool zeroRunsNow = true);

 protected:
  // Client: the floating damage number, with a second red line for a critical hit.
  static void ShowDamageText(engine::GameObject& target, int32_t damage, bool critical);
};

// The shared steps of every player ability: the validation rules, position and mana, and how a
// hit, a healing or the conditions are applied and announced.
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

  // Which validation rules a kind follows.
  enum class Rules { SelfSupport, Resurrection, Support, Offensive };
  virtual Rules RuleSet() const { return Rules::Offensive; }
  // The self and area-support kinds act on their caster; the client's tooltip reads this.
  virtual bool NeedTarget() const { return true; }
  // The kinds whose use road targets the caster itself.
  virtual bool TargetsSelf() const { return false; }

  std::string TranslatedName(const Translate& translate) const { return translate(Name); }
  std::string TranslatedDescription(const Translate& translate) const {
    return translate(Description);
  }

  bool Validate(engine::GameObject* caster, engine::GameObject* target) const override;
  // Within the distance (exactly at it passes) and no "FullCollision" collider on the line.
  static bool ValidatePosition(engine::Vector2 castingPoint, engine::Vector2 targetPosition,
                               float maxDistance);
  bool ValidateMana(engine::GameObject* caster) const;
  // Server: spends the mana of one use, none against a training monster (which still needs it).
  bool ConsumeMana(engine::GameObject* caster, engine::GameObject* target) const;
  // The caster's equipment meets the required type.
  bool ValidateEquipment(engine::GameObject& caster) const;
  // Alive, level, player type, known to the class, equipment.
  bool ValidateCaster(engine::GameObject& caster) const;

 protected:
  // Server: one hit rolled from the caster's attack, applied and announced.
  void CalculateAndApplyDamage(engine::GameObject* caster, engine::GameObject* target) const;
  void ShowAbilityImpactEffects(engine::GameObject* caster, engine::GameObject* target,
                                int32_t damage, bool critical, bool armorBlock) const;
  void ApplyHealing(engine::GameObject* caster, engine::GameObject* target) const;
  void ApplyConditions(engine::GameObject* caster, engine::GameObject* target) const;
  void AddConditions(engine::GameObject* caster, engine::GameObject& target,
                     int32_t amount) const;
  // The cast notice of the caster's ability component.
  void AnnounceCast(engine::GameObject* caster, engine::GameObject* target) const;

 private:
  bool ValidateSelfSupportAbility(engine::GameObject* caster) const;
  bool ValidateResurrectionAbility(engine::GameObject* caster, engine::GameObject* target) const;
  bool ValidateSupportAbility(engine::GameObject* caster, engine::GameObject* target) const;
  bool ValidateOffensiveAbility(engine::GameObject* caster, engine::GameObject* target) const;
  void ApplyDamage(engine::GameObject* caster, engine::GameObject& target, int32_t damage) const;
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
