/*
 * Counts down the cooldowns of a monster's abilities and carries out the ones that fire, all on
 * the server. CreateRecord has to come first, since UseAbility ignores an id without a record.
 * From there control runs one way: UseAbility checks and rolls, ActivateOnServer picks the effect
 * from the definition's dynamic type, and the damage and healing methods end in ApplyConditions.
 * The amounts come from the MonsterCombatModule on the same object. Area attacks and delayed
 * boosts finish later, so they work with the state at that later moment.
 */
#include "game/creatures/MonsterAbilityModule.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Monster.h"
#include "game/core/definitions/MonsterAbilityKinds.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterDetectorModule.h"
#include "game/creatures/MonsterModule.h"

namespace game {

namespace {

engine::net::NetId NetIdOf(const engine::GameObject& object) {
  auto* identity = object.GetComponent<engine::net::NetworkIdentity>();
  return identity ? identity->netId() : 0;
}

bool Paralyzed(const engine::GameObject& object) {
  auto* conditions = object.GetComponent<ConditionModule>();
  return conditions && conditions->Paralyzed.Value();
}

}  // namespace

// UpdateCooldown finds the record again by id but neither adds nor removes one, so the loop over
// the map stays valid.
void MonsterAbilityModule::Update() {
  if (!engine::net::NetworkServer::Of(engine()).active()) return;
  for (auto& [id, record] : MonsterAbilities)
    if (record.State == AbilityState::Cooldown) UpdateCooldown(id);
}

void MonsterAbilityModule::UpdateCooldown(AbilityIdentifier ability) {
  auto it = MonsterAbilities.find(ability);
  if (it == MonsterAbilities.end()) return;
  MonsterAbilityData& record = it->second;
  // The bound is the smallest positive float, so in effect this asks whether time is left. The
  // step that uses up the time does not set Ready; the next one does. With 0.05 s left and steps
  // of 0.03 s the time goes to 0.02, then to -0.01, and the third call makes the record Ready.
  if (record.CooldownTime > std::numeric_limits<float>::denorm_min())
    record.CooldownTime -= engine().time().deltaTime;
  else
    record.State = AbilityState::Ready;
}

void MonsterAbilityModule::CreateRecord(const MonsterAbilitySetup& row,
                                        const MonsterAbility* ability) {
  // Replaces a record that already exists and so restarts its cooldown. Even a default attack
  // starts in Cooldown, with 0 seconds left, and turns Ready in the next Update. A null ability is
  // stored too, and UseAbility then refuses it.
  MonsterAbilities[row.AbilityId] = MonsterAbilityData{
      .Ability = ability,
      .State = AbilityState::Cooldown,
      .CooldownTime = ability && ability->DefaultAttack ? 0.0f : row.Interval};
}

bool MonsterAbilityModule::Validate(const engine::GameObject* caster,
                                    const engine::GameObject* target) {
  // The tag and a living PlayerStatsModule are required of the target. A PlayerModule is optional:
  // without one the target passes, with one it has to be a Player or Tutor.
  if (!caster || !target || target->tag() != "Player") return false;
  auto* monster = caster->GetComponent<MonsterModule>();
  if (!monster || !monster->Alive.Value()) return false;
  auto* stats = target->GetComponent<PlayerStatsModule>();
  if (!stats || !stats->Alive.Value()) return false;
  auto* player = target->GetComponent<PlayerModule>();
  return !player || player->PlayerType.Value() == PlayerType::Player ||
         player->PlayerType.Value() == PlayerType::Tutor;
}

bool MonsterAbilityModule::ValidatePosition(engine::Vector2 castingPoint,
                                            engine::Vector2 targetPosition, float maxDistance) {
  // A target exactly at maxDistance is still in reach. The wall test needs a running engine;
  // without one the distance alone decides.
  if (engine::Vector2::Distance(castingPoint, targetPosition) > maxDistance) return false;
  engine::Engine* current = engine::Engine::CurrentOrNull();
  if (!current) return true;
  const int32_t walls =
      engine::physics::PhysicsWorld::Of(*current).layers().GetMask({"FullCollision"});
  return !engine::physics::Physics2D::Linecast(*current, castingPoint, targetPosition, walls);
}

void MonsterAbilityModule::UseAbility(AbilityIdentifier ability, float interval, float chance) {
  auto it = MonsterAbilities.find(ability);
  if (it == MonsterAbilities.end() || !it->second.Ability) return;
  MonsterAbilityData& record = it->second;
  // The checks from here to the position test leave the record Ready when they fail, so the
  // ability can be tried again on the next pass without a new wait.
  if (record.State != AbilityState::Ready || Paralyzed(gameObject())) return;
  auto* combat = GetComponent<MonsterCombatModule>();
  engine::GameObject* target = combat ? combat->Target() : nullptr;
  if (!Validate(&gameObject(), target)) return;
  if (!ValidatePosition(transform().position(), target->transform().position(),
                        record.Ability->Reach))
    return;
  // From here the attempt is paid for: a failed roll below costs the whole interval as well.
  record.CooldownTime = interval;
  record.State = AbilityState::Cooldown;
  // Chance is a percentage. With 30, a draw of 12 goes on and a draw of 45 ends the attempt; with
  // 100 no draw can fail.
  if (chance < engine().random().Range(0.0f, 100.0f)) return;
  if (auto* monster = GetComponent<MonsterModule>())
    monster->Rpc<&MonsterModule::RpcAnimateAttack>();
  ActivateOnServer(*record.Ability, *target);
}

int32_t MonsterAbilityModule::CalculateAndApplyDamage(const MonsterAbility& ability,
                                                      engine::GameObject& target) {
  if (target.tag() != "Player") return 0;
  auto* combat = GetComponent<MonsterCombatModule>();
  auto* victim = target.GetComponent<IDamageable>();
  if (!combat || !victim) return 0;
  // Magic sets both ignore flags of TakeDamage, so neither defence nor armour lowers it; other
  // types face both.
  const bool magic = ability.AbilityType == AbilityType::Magic;
  const TakenHit hit =
      victim->TakeDamage(&gameObject(), combat->CalculateDamage(ability.AbilityId), magic, magic);
  // The drain is a share of the damage that got through, not of the damage rolled: 25 percent of a
  // hit of 20 heals the caster by 5. A fully blocked hit gives 0, which Heal ignores.
  if (ability.DamageDrainPercent != 0)
    combat->Heal(&gameObject(),
                 engine::RoundToInt(ability.DamageDrainPercent / 100.0f *
                                    static_cast<float>(hit.damage)));
  // Runs after a hit of 0 too, so a blocked attack still hands its conditions over, with 0 as
  // their value.
  ApplyConditions(ability, target, hit.damage);
  return hit.damage;
}

void MonsterAbilityModule::CalculateAndApplyHealing(const MonsterAbility& ability,
                                                    engine::GameObject& target) {
  // Healing works only on objects tagged Monster, the mirror of the damage path, which accepts
  // only players.
  if (target.tag() != "Monster") return;
  auto* combat = GetComponent<MonsterCombatModule>();
  auto* patient = target.GetComponent<MonsterCombatModule>();
  if (!combat || !patient) return;
  // The caster's setup row gives the amount and the patient's module applies it. Heal returns the
  // amount asked for, even where the health cap cut it, and that figure goes on to the conditions.
  const int32_t healed = patient->Heal(&gameObject(), combat->CalculateHealing(ability.AbilityId));
  ApplyConditions(ability, target, healed);
}

void MonsterAbilityModule::ApplyConditions(const MonsterAbility& ability,
                                           engine::GameObject& target, int32_t value) {
  auto* conditions = target.GetComponent<ConditionModule>();
  auto* database = DatabaseModule::SingletonOrNull();
  if (!conditions || !database) return;
  // An id the database does not know is skipped and the rest are still added.
  for (ConditionIdentifier id : ability.Conditions)
    if (const Condition* condition = database->GetCondition(id))
      conditions->AddCondition(*condition, &gameObject(), value);
}

void MonsterAbilityModule::ActivateOnServer(const MonsterAbility& ability,
                                            engine::GameObject& target) {
  auto* monster = GetComponent<MonsterModule>();
  auto castNotice = [&](engine::GameObject& on) {
    if (monster)
      monster->Rpc<&MonsterModule::RpcPlayCastAbilityEffects>(NetIdOf(on), ability.AbilityId);
  };
  // A target area attack is a kind of area attack, so this branch takes both. The second cast only
  // tells the routine whether to centre on the target or on the monster.
  if (auto* area = dynamic_cast<const MonsterAreaAttack*>(&ability)) {
    castNotice(target);
    StartRoutine(AreaAttack(area, &target, dynamic_cast<const MonsterTargetAreaAttack*>(area)));
    return;
  }
  if (dynamic_cast<const MonsterDirectAttack*>(&ability)) {
    CalculateAndApplyDamage(ability, target);
    return;
  }
  if (auto* boost = dynamic_cast<const MonsterSelfBoost*>(&ability)) {
    castNotice(gameObject());
    // The closure keeps a bare pointer to the definition, so the definition must outlive the
    // delay. Without a delay the conditions are applied before this method returns.
    auto apply = [this, boost] { ApplyConditions(*boost, gameObject(), 0); };
    if (boost->boostDelay > 0)
      Invoke(apply, boost->boostDelay);
    else
      apply();
    return;
  }
  if (auto* healing = dynamic_cast<const MonsterSelfHealing*>(&ability)) {
    castNotice(gameObject());
    auto apply = [this, healing] { CalculateAndApplyHealing(*healing, gameObject()); };
    if (healing->healingDelay > 0)
      Invoke(apply, healing->healingDelay);
    else
      apply();
    return;
  }
  // A plain monster ability without a kind strikes its target once.
  CalculateAndApplyDamage(ability, target);
}

// The ability comes as a pointer and the target as a handle because the routine can sleep between
// its start and the impact. The handle shows whether the target was destroyed meanwhile.
engine::Routine MonsterAbilityModule::AreaAttack(const MonsterAreaAttack* ability,
                                                 engine::Ref<engine::GameObject> target,
                                                 bool aroundTarget) {
  if (ability->firstDamageImpactDelay > 0)
    co_await engine::WaitForSecondsRealtime(ability->firstDamageImpactDelay);
  // The centre is read after the wait, so the blow lands where the target, or the monster, stands
  // at impact and not where it stood at the cast. If the target is gone, nobody is hit.
  if (aroundTarget) {
    if (!target) co_return;
    HitArea(*ability, target->transform().position(),
            static_cast<const MonsterTargetAreaAttack*>(ability)->AreaRange);
  } else {
    HitArea(*ability, transform().position(), ability->Reach);
  }
}

void MonsterAbilityModule::HitArea(const MonsterAreaAttack& ability, engine::Vector2 centre,
                                   float radius) {
  // Candidates come from the detector's list, so a player inside the radius but not in that list
  // is not hit.
  auto* detector = GetComponent<MonsterDetectorModule>();
  if (!detector) return;
  // A hit may kill a player and change the list.
  const std::vector<engine::Ref<engine::GameObject>> nearby = detector->NearbyPlayers;
  for (const auto& candidate : nearby) {
    engine::GameObject* player = candidate.Get();
    // Checked anew for each player, caster included: if the monster is no longer alive, the
    // remaining players are spared. The wall test below runs from the centre of the area, not from
    // the monster.
    if (!player || !Validate(&gameObject(), player)) continue;
    if (!ValidatePosition(centre, player->transform().position(), radius)) continue;
    CalculateAndApplyDamage(ability, *player);
  }
}

}  // namespace game
