// The shooting ability: ammunition, the shots, and the damage a projectile's hit starts.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/DatabaseModule.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/Effect.h"
#include "game/core/definitions/PlayerAbilityKinds.h"

namespace game {

namespace {

using ObjectRef = engine::Ref<engine::GameObject>;

// A null target, or one without the training component, counts as not training.
bool IsTraining(const engine::GameObject* target) {
  auto* training = target ? target->GetComponent<ITrainingTarget>() : nullptr;
  return training && training->IsTrainingMonster();
}

// Reads the shooter's position at the moment of each shot, so a moving shooter fires from where it
// stands now. If the shooter or the spawner is gone, that shot is dropped while Shots keeps its
// timing.
void Spawn(const PlayerShootProjectile& ability, engine::GameObject* shooter,
           engine::Vector2 to) {
  if (!shooter) return;
  auto* spawner = engine::Engine::Current().FindSingleton<IProjectileSpawner>();
  if (!spawner) return;
  spawner->SpawnProjectile(ability.projectileId, ability.AbilityId,
                           shooter->transform().position(), to, *shooter);
}

// Runs across several frames, so caster and target are held as Refs and looked up again after each
// wait. The ability is a plain pointer and must outlive the routine.
engine::Routine Shots(const PlayerShootProjectile* ability, ObjectRef caster, ObjectRef target,
                      engine::Vector2 aim) {
  co_await engine::WaitForSecondsRealtime(PlayerShootProjectile::shotDelay);
  // The count is a float and a fraction adds a whole shot: 2.5 passes for i = 0, 1 and 2, giving
  // three shots, while 0 is raised to one.
  const float shots = std::max(ability->shootAmount, 1.0f);
  for (int32_t i = 0; static_cast<float>(i) < shots; ++i) {
    // Follows a moving target between shots. Once the target is gone, aim keeps its last known
    // position and the remaining shots still fly there.
    if (engine::GameObject* now = target.Get()) aim = now->transform().position();
    Spawn(*ability, caster.Get(), aim);
    co_await engine::WaitForSecondsRealtime(ability->shootInterval);
  }
}

// The second half of ActivateOnServer, run after the impact delay. The area callback receives
// plain pointers, which are taken from the Refs only after the wait.
engine::Routine Damage(const PlayerShootProjectile* ability, ObjectRef caster, ObjectRef target,
                       engine::Vector2 centre, std::vector<ObjectRef> found,
                       std::function<void(engine::GameObject*, engine::Vector2,
                                          const std::vector<engine::GameObject*>&)>
                           area) {
  // Without a positive delay the routine still gives up one frame, so the damage does not land
  // within the call that started it.
  if (ability->firstDamageImpactDelay > 0)
    co_await engine::WaitForSecondsRealtime(ability->firstDamageImpactDelay);
  else
    co_await engine::NextFrame{};
  if (ability->isAreaEffect) {
    std::vector<engine::GameObject*> alive;
    // Creatures destroyed during the wait drop out here.
    for (const ObjectRef& object : found)
      if (engine::GameObject* now = object.Get()) alive.push_back(now);
    area(caster.Get(), centre, alive);
    co_return;
  }
  // The target may be null by now; DamageArea skips null entries.
  area(caster.Get(), centre, {target.Get()});
}

}  // namespace

// Only checks the stock; ShootProjectile does the consuming. An ability that needs no ammunition
// passes even without a caster or an ammunition component.
bool PlayerShootProjectile::ValidateAmmo(engine::GameObject* caster) const {
  if (ammoQuantity == 0 || ammoType == EquipmentType::Any) return true;
  auto* ammunition = caster ? caster->GetComponent<IPlayerAmmunition>() : nullptr;
  return ammunition && ammunition->GetAmmoQuantity(ammoType) >= ammoQuantity;
}

void PlayerShootProjectile::ShootProjectile(engine::GameObject* caster,
                                            engine::GameObject* target) const {
  if (!caster) return;
  // Only a default attack pays here, and shooting at a training monster is free. The price is
  // taken once per use, not per shot: ammoQuantity 1 with shootAmount 3 consumes 1. If consuming
  // fails, nothing is fired.
  if (DefaultAttack && !IsTraining(target) && ammoQuantity > 0 && ammoType != EquipmentType::Any) {
    auto* ammunition = caster->GetComponent<IPlayerAmmunition>();
    if (!ammunition || !ammunition->ConsumeAmmo(ammoType, ammoQuantity)) return;
  }
  auto* host = caster->engine().FindSingleton<NetworkModule>();
  if (!host) return;
  // Without a target the shots are aimed at the caster's own position.
  const engine::Vector2 aim =
      target ? engine::Vector2(target->transform().position()) : engine::Vector2(caster->transform().position());
  host->StartRoutine(Shots(this, ObjectRef(caster), ObjectRef(target), aim));
}

void PlayerShootProjectile::ActivateOnServer(engine::GameObject* caster,
                                             engine::GameObject* target) const {
  if (!caster || !target) return;
  // Fixed at the moment of the hit, so the area stays in place even if the target walks away
  // during the delay.
  const engine::Vector2 centre = target->transform().position();
  std::vector<ObjectRef> found;
  if (isAreaEffect) {
    if (auto* player = caster->GetComponent<PlayerModule>())
      player->Rpc<kRpcShowEffectAtPosition>(centre, areaEffectId);
    // The PvP switch picks a single layer to search, so one hit looks for players or for monsters.
    // A caster without the standing component searches for monsters.
    auto* standing = caster->GetComponent<IPlayerStanding>();
    const bool pvp = standing && standing->PvPSwitchedOn();
    const int layer = engine::physics::Physics2D::Layers().NameToLayer(pvp ? "Player" : "Monster");
    // A negative index means the layer does not exist, and shifting by it would be undefined. A
    // valid index becomes a one-bit mask, for example 8 gives 256.
    if (layer >= 0)
      for (engine::physics::Collider2D* collider :
           engine::physics::Physics2D::OverlapCircleAll(centre, areaRange, 1 << layer)) {
        // Tested before each addition, so found never exceeds kMaxAreaTargets; trigger colliders
        // do not use up a place.
        if (static_cast<int>(found.size()) >= kMaxAreaTargets) break;
        if (collider && !collider->isTrigger()) found.emplace_back(&collider->gameObject());
      }
  }
  auto* host = caster->engine().FindSingleton<NetworkModule>();
  if (!host) return;
  // DamageArea is private, so the free Damage routine reaches it through this lambda, which
  // captures this and relies on the ability staying alive as well.
  host->StartRoutine(Damage(this, ObjectRef(caster), ObjectRef(target), centre, std::move(found),
                            [this](engine::GameObject* c, engine::Vector2 at,
                                   const std::vector<engine::GameObject*>& hit) {
                              DamageArea(c, at, hit);
                            }));
}

// The area re-tests each creature's place; a single target is only validated again.
void PlayerShootProjectile::DamageArea(engine::GameObject* caster, engine::Vector2 centre,
                                       const std::vector<engine::GameObject*>& found) const {
  // The caster may have vanished during the wait; then nobody is damaged.
  if (!caster) return;
  for (engine::GameObject* object : found) {
    if (!object || object == caster || !Validate(caster, object)) continue;
    if (isAreaEffect && !ValidatePosition(centre, object->transform().position(), areaRange))
      continue;
    CalculateAndApplyDamage(caster, object);
  }
}

void PlayerShootProjectile::PlayImpactEffectsOnClient(engine::GameObject*,
                                                      engine::GameObject* target, int32_t damage,
                                                      bool critical, bool armorBlock) const {
  if (!target) return;
  auto* database = DatabaseModule::SingletonOrNull();
  // No damage means a block or a miss effect instead of numbers, chosen by armorBlock.
  if (damage <= 0) {
    const Effect* effect = database ? database->GetEffect(armorBlock ? EffectIdentifier::Block
                                                                     : EffectIdentifier::Puff)
                                    : nullptr;
    if (effect) effect->PlayAtTarget(*target);
    return;
  }
  // Also keeps the division below from dividing by zero.
  if (damageImpactAmount <= 0) return;
  // Rounded up so the pieces cover the whole damage: 10 over 4 steps is 2.5, so each piece is 3.
  const auto part = static_cast<int32_t>(
      std::ceil(static_cast<float>(damage) / static_cast<float>(damageImpactAmount)));
  ShowSplitDamage(target, damageEffectId, true, false, damage, damageImpactAmount, part,
                  damageImpactInterval, critical);
}

}  // namespace game
