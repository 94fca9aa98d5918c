#pragma once
#include <cstdint>
#include <vector>

#include "game/core/definitions/Ability.h"

namespace game {

// The concrete player abilities. Each acts on the server once the use road has validated it,
// spent its mana and set its cooldown, and plays its cast and impact notices on the clients.
// Delays of exactly 0 act within the use; any other delay acts later from the network manager.

// The area effects the four area kinds play at a position on clients.
struct AreaEffects {
  EffectIdentifier areaEffectId = EffectIdentifier::None;
  int32_t areaEffectAmount = 0;
  float areaEffectInterval = 0;  // game time
  AreaEffectTarget areaEffectTarget = AreaEffectTarget::Caster;
};

// Damage to every nearby creature within Reach of the caster: players when the caster's PvP
// switch is on, else monsters, never both.
class PlayerAreaAttack : public PlayerAbility {
 public:
  AreaEffects area;
  int32_t damageImpactAmount = 0;
  float damageImpactInterval = 0;    // real time
  float firstDamageImpactDelay = 0;  // real time
  EffectIdentifier damageEffectId = EffectIdentifier::None;
  bool showMultipleDamageEffects = false;

  bool NeedTarget() const override { return false; }
  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayCastEffectsOnClient(engine::GameObject* caster,
                               engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;

 protected:
  // The centre and radius of the damage: the caster and Reach here.
  virtual bool Centre(engine::GameObject* caster, engine::GameObject* target,
                      engine::Vector2& centre, float& radius) const;
  void ApplyDamage(engine::GameObject* caster, engine::GameObject* target) const;
  virtual bool AttachesDamageEffect() const { return false; }
};

// The area attack centred on the main target and measured by AreaRange.
class PlayerTargetAreaAttack final : public PlayerAreaAttack {
 public:
  float AreaRange = 0;  // world units

  bool NeedTarget() const override { return true; }

 protected:
  bool Centre(engine::GameObject* caster, engine::GameObject* target, engine::Vector2& centre,
              float& radius) const override;
  bool AttachesDamageEffect() const override { return true; }
};

// Support of the caster's party members within Reach (the caster included); the area healing
// heals them, the area boost gives them the ability's conditions.
class PlayerAreaSupport : public PlayerAbility {
 public:
  AreaEffects area;
  int32_t impactAmount = 0;
  float impactInterval = 0;    // real time
  float firstImpactDelay = 0;  // real time
  EffectIdentifier impactEffectId = EffectIdentifier::None;
  bool showMultipleImpactEffects = false;

  Rules RuleSet() const override { return Rules::Support; }
  bool NeedTarget() const override { return false; }
  bool TargetsSelf() const override { return true; }
  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayCastEffectsOnClient(engine::GameObject* caster,
                               engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;

 protected:
  virtual void Support(engine::GameObject* caster, engine::GameObject* member) const = 0;
};

class PlayerAreaHealing final : public PlayerAreaSupport {
 protected:
  void Support(engine::GameObject* caster, engine::GameObject* member) const override;
};

class PlayerAreaBoost final : public PlayerAreaSupport {
 protected:
  void Support(engine::GameObject* caster, engine::GameObject* member) const override;
};

class PlayerDirectAttack final : public PlayerAbility {
 public:
  EffectIdentifier castEffectId = EffectIdentifier::None;
  EffectIdentifier damageEffectId = EffectIdentifier::None;
  int32_t damageImpactAmount = 0;
  float firstDamageImpactDelay = 0;  // real time

  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayCastEffectsOnClient(engine::GameObject* caster,
                               engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;
};

// The self kinds: a cast effect attached to the caster, then one step on the caster after a
// game-time delay, whose impact plays the second effect attached.
class PlayerSelfAbility : public PlayerAbility {
 public:
  EffectIdentifier castEffectId = EffectIdentifier::None;
  EffectIdentifier impactEffectId = EffectIdentifier::None;
  float delay = 0;  // game time

  Rules RuleSet() const override { return Rules::SelfSupport; }
  bool TargetsSelf() const override { return true; }
  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayCastEffectsOnClient(engine::GameObject* caster,
                               engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;

 protected:
  virtual void Act(engine::GameObject* caster) const = 0;
};

class PlayerSelfBoost final : public PlayerSelfAbility {
 public:
  bool NeedTarget() const override { return false; }

 protected:
  void Act(engine::GameObject* caster) const override;
};

class PlayerSelfHealing final : public PlayerSelfAbility {
 public:
  bool NeedTarget() const override { return false; }

 protected:
  void Act(engine::GameObject* caster) const override;
};

class PlayerItemCreation final : public PlayerSelfAbility {
 public:
  ItemIdentifier itemId = ItemIdentifier::None;
  StarRankIdentifier itemStarRankId = StarRankIdentifier::None;
  int32_t itemQuantity = 0;

 protected:
  void Act(engine::GameObject* caster) const override;
};

class PlayerLight final : public PlayerSelfAbility {
 public:
  float lightDuration = 0;  // minutes; cut to whole minutes

 protected:
  void Act(engine::GameObject* caster) const override;
};

// Raises a dead party member after a game-time delay.
class PlayerResurrection final : public PlayerAbility {
 public:
  EffectIdentifier castEffectId = EffectIdentifier::None;
  EffectIdentifier resurrectionEffectId = EffectIdentifier::None;
  float resurrectionDelay = 0;  // game time

  Rules RuleSet() const override { return Rules::Resurrection; }
  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayCastEffectsOnClient(engine::GameObject* caster,
                               engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;
  // A target that came back to life during the wait (a respawn) is left alone.
  static void Resurrect(engine::GameObject* caster, engine::GameObject* target);
};

// Fires flying projectiles; a projectile's hit activates the damage.
class PlayerShootProjectile final : public PlayerAbility {
 public:
  ProjectileIdentifier projectileId = ProjectileIdentifier::None;
  EffectIdentifier damageEffectId = EffectIdentifier::None;
  int32_t damageImpactAmount = 0;
  float damageImpactInterval = 0;    // real time
  float firstDamageImpactDelay = 0;  // real time
  float shootAmount = 1;             // projectiles per use, at least 1
  float shootInterval = 0;           // real time
  EquipmentType ammoType = EquipmentType::Arrow;
  int32_t ammoQuantity = 0;
  bool isAreaEffect = false;
  float areaRange = 0;  // world units
  EffectIdentifier areaEffectId = EffectIdentifier::None;

  static constexpr double shotDelay = 0.081;  // real time before the first shot
  static constexpr int kMaxAreaTargets = 15;

  EquipmentType AmmoType() const { return ammoType; }
  int32_t AmmoQuantity() const { return ammoQuantity; }

  bool ValidateAmmo(engine::GameObject* caster) const;
  // Server, instead of ActivateOnServer on a use: ammunition, then the shots.
  void ShootProjectile(engine::GameObject* caster, engine::GameObject* target) const;
  // Server, from a projectile's hit: the damage, alone or as an area around the hit creature.
  void ActivateOnServer(engine::GameObject* caster, engine::GameObject* target) const override;
  void PlayImpactEffectsOnClient(engine::GameObject* caster, engine::GameObject* target,
                                 int32_t damage, bool critical, bool armorBlock) const override;

 private:
  void DamageArea(engine::GameObject* caster, engine::Vector2 centre,
                  const std::vector<engine::GameObject*>& found) const;
};

// What fires a projectile object on the server (the spawn factory); the engine's singleton.
class IProjectileSpawner {
 public:
  virtual ~IProjectileSpawner() = default;
  virtual void SpawnProjectile(ProjectileIdentifier projectileId, AbilityIdentifier abilityId,
                               engine::Vector2 from, engine::Vector2 to,
                               engine::GameObject& shooter) = 0;
};

// Client: the split impact texts of the attack kinds, and the effect sequences of the support
// kinds. part is the piece each text shows; a wait of interval (real time) follows each.
void ShowSplitDamage(engine::GameObject* target, EffectIdentifier effect, bool attachEffect,
                     bool effectEveryStep, int32_t damage, int32_t steps, int32_t part,
                     float interval, bool critical);

}  // namespace game
