/*
 * Carries out the kinds of player abilities. ActivateOnServer announces the cast and schedules the
 * real action, which then works through the shared damage, healing and condition steps of the base
 * class. The two client methods play what was announced: effects at the cast, then effects and
 * damage numbers at the impact. Anything spread over time runs as a routine on the network
 * manager, so it looks up its objects again after waiting. Targets of area kinds are chosen when
 * the delay ends, not when the cast begins.
 */
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/core/IPlayerParty.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/Effect.h"

namespace game {

namespace {

// Returns null when there is no database or no such effect; the two helpers below then play
// nothing.
const Effect* FindEffect(EffectIdentifier id) {
  auto* database = DatabaseModule::SingletonOrNull();
  return database ? database->GetEffect(id) : nullptr;
}

// Passes only a position, so the effect isn't tied to an object; PlayAttached hands over the
// target itself.
void PlayPlaced(EffectIdentifier id, engine::Vector3 position) {
  if (const Effect* effect = FindEffect(id)) effect->PlayAtPosition(position);
}

void PlayAttached(EffectIdentifier id, engine::GameObject* target) {
  if (!target) return;
  if (const Effect* effect = FindEffect(id)) effect->PlayAtTarget(*target);
}

// The reply to a hit that did no damage: a block effect if the armour stopped it, otherwise a
// puff.
void PlayBlockOrPuff(engine::GameObject* target, bool armorBlock) {
  PlayAttached(armorBlock ? EffectIdentifier::Block : EffectIdentifier::Puff, target);
}

// Client sequences run on the network manager, like the server's delayed steps.
void StartOnManager(engine::Engine& engine, engine::Routine routine) {
  if (auto* host = engine.FindSingleton<NetworkModule>())
    host->StartRoutine(std::move(routine));
  else
    engine::Log::Warning("An ability effect sequence has no network manager to run on; dropped");
}

// The transform's position is converted to a Vector2, the form the distance and wall checks take.
engine::Vector2 At(const engine::GameObject& object) { return object.transform().position(); }

bool PvPOn(const engine::GameObject& object) {
  auto* standing = object.GetComponent<IPlayerStanding>();
  return standing && standing->PvPSwitchedOn();
}

// The attack candidates: nearby players with the caster's PvP switch on, else nearby monsters.
std::vector<engine::GameObject*> AttackCandidates(const engine::GameObject& caster) {
  auto* nearby = caster.GetComponent<INearbyCreatures>();
  if (!nearby) return {};
  // The two lists are never mixed: with PvP on, an area attack doesn't look at monsters at all.
  return PvPOn(caster) ? nearby->NearbyPlayerObjects() : nearby->NearbyMonsterObjects();
}

std::vector<engine::GameObject*> PartyOf(const engine::GameObject& caster) {
  auto* party = caster.GetComponent<IPlayerParty>();
  return party ? party->PartyMembers() : std::vector<engine::GameObject*>{};
}

// Plays the effects one after another with game time between them: an amount of 3 and an interval
// of 0.5 gives effects at about 0, 0.5 and 1 second. The values are copied in, as the caller has
// returned long before the last one.
engine::Routine AreaEffectRoutine(EffectIdentifier id, int32_t amount, float interval,
                                  engine::Vector3 centre, float radius) {
  for (int32_t i = 0; i < amount; ++i) {
    engine::Random& random = engine::Engine::Current().random();
    // A random distance up to the radius is drawn for each effect, so they fill the area instead
    // of lying on one ring.
    PlayPlaced(id, GameUtilities::RandomCircle(centre, random.Range(0.0f, radius), random));
    co_await engine::WaitForSeconds(interval);
  }
}

// Once, or amount times scattered within the radius.
void PlayAreaEffects(const AreaEffects& area, float radius, engine::Vector3 position) {
  // An amount of 0 or less switches the area effects off.
  if (area.areaEffectAmount <= 0) return;
  // A single effect sits exactly on the position and ignores the radius; scattering begins at two.
  if (area.areaEffectAmount == 1) {
    PlayPlaced(area.areaEffectId, position);
    return;
  }
  StartOnManager(engine::Engine::Current(),
                 AreaEffectRoutine(area.areaEffectId, area.areaEffectAmount,
                                   area.areaEffectInterval, position, radius));
}

// The settings of one impact, gathered so that attacks and support abilities can share
// ImpactRoutine. They are filled by designated initialisers, which have to follow the order of the
// fields, so moving a field means changing those calls too.
struct ImpactSequence {
  EffectIdentifier effect = EffectIdentifier::None;
  // True hands the effect to the target itself, false places it where the target stands at that
  // moment.
  bool attach = false;
  // True repeats the effect with each step, false plays it once before the first.
  bool everyStep = false;
  bool texts = true;
  int32_t damage = 0;
  int32_t steps = 0;
  // The damage number shown per step, worked out by the caller because area and direct attacks
  // round differently.
  int32_t part = 0;
  // Seconds of real time between steps.
  float interval = 0;
  bool critical = false;
};

// A way for the free functions here to reach ShowDamageText, which belongs to Ability. Only the
// static method is used; no object is created.
class DamageTexts final : public Ability {
 public:
  static void Show(engine::GameObject& target, int32_t damage, bool critical) {
    ShowDamageText(target, damage, critical);
  }
};

void PlayOnce(const ImpactSequence& s, engine::GameObject& target) {
  if (s.attach)
    PlayAttached(s.effect, &target);
  else
    PlayPlaced(s.effect, target.transform().position());
}

// Shows one impact as a series of steps. It only displays: the damage was already applied on the
// server, so stopping early would change no health.
engine::Routine ImpactRoutine(ImpactSequence s, engine::Ref<engine::GameObject> target) {
  if (!s.everyStep && target) PlayOnce(s, *target);
  int32_t remaining = s.damage;
  for (int32_t i = 0; i < s.steps; ++i) {
    // Once the damage is used up the remaining steps show 0. With damage 9, 4 steps and a part of
    // 3, the numbers are 3, 3, 3 and 0.
    int32_t part = remaining <= 0 ? 0 : s.part;
    // The target is looked up anew in each step, since it may vanish between two of them. The loop
    // then goes on counting without showing anything.
    if (engine::GameObject* now = target.Get()) {
      if (s.everyStep) PlayOnce(s, *now);
      if (s.texts) DamageTexts::Show(*now, part, s.critical);
    }
    co_await engine::WaitForSecondsRealtime(s.interval);
    remaining -= part;
  }
}

}  // namespace

// Starts the sequence for a hit that is split into several numbers. Does nothing without a target
// or with no steps; part is taken as given and not checked against damage and steps.
void ShowSplitDamage(engine::GameObject* target, EffectIdentifier effect, bool attachEffect,
                     bool effectEveryStep, int32_t damage, int32_t steps, int32_t part,
                     float interval, bool critical) {
  if (!target || steps <= 0) return;
  StartOnManager(target->engine(), ImpactRoutine({.effect = effect,
                                                  .attach = attachEffect,
                                                  .everyStep = effectEveryStep,
                                                  .texts = true,
                                                  .damage = damage,
                                                  .steps = steps,
                                                  .part = part,
                                                  .interval = interval,
                                                  .critical = critical},
                                                 engine::Ref<engine::GameObject>(target)));
}

// ---- area attacks

bool PlayerAreaAttack::Centre(engine::GameObject* caster, engine::GameObject*,
                              engine::Vector2& centre, float& radius) const {
  // On false the outputs are left untouched, so callers must not use them.
  if (!caster) return false;
  centre = At(*caster);
  radius = Reach;
  return true;
}

// Here the area lies around the target and AreaRange is the radius, so Reach plays no part in who
// gets hit. Without a target there is no area, and the hit is dropped.
bool PlayerTargetAreaAttack::Centre(engine::GameObject*, engine::GameObject* target,
                                    engine::Vector2& centre, float& radius) const {
  if (!target) return false;
  centre = At(*target);
  radius = AreaRange;
  return true;
}

// Makes no validation and takes no mana itself; a caller that needs these has to do both first.
void PlayerAreaAttack::ActivateOnServer(engine::GameObject* caster,
                                        engine::GameObject* target) const {
  AnnounceCast(caster, target);
  // The lambda keeps a plain pointer to this ability, so the definition must still exist when the
  // delay ends.
  RunAfter(firstDamageImpactDelay, Clock::Real, caster, target,
           [this](engine::GameObject* c, engine::GameObject* t) { ApplyDamage(c, t); });
}

// Every candidate is validated again at the moment of the hit and gets its own roll.
void PlayerAreaAttack::ApplyDamage(engine::GameObject* caster, engine::GameObject* target) const {
  engine::Vector2 centre;
  float radius = 0;
  // The centre is worked out after the delay, so the area follows a caster or target that has
  // moved since the cast.
  if (!caster || !Centre(caster, target, centre, radius)) return;
  // Range and walls are measured from the centre, not from the caster, so in a target area a wall
  // between caster and victim doesn't matter, but one between centre and victim does.
  for (engine::GameObject* candidate : AttackCandidates(*caster))
    if (candidate && Validate(caster, candidate) &&
        ValidatePosition(centre, At(*candidate), radius))
      CalculateAndApplyDamage(caster, candidate);
}

// Decides where the cast effects appear. Several effects scatter within Reach around each chosen
// position, also when the area of the attack itself is measured by AreaRange.
void PlayerAreaAttack::PlayCastEffectsOnClient(engine::GameObject* caster,
                                               engine::GameObject* target) const {
  if (!caster) return;
  switch (area.areaEffectTarget) {
    case AreaEffectTarget::Caster:
      PlayAreaEffects(area, Reach, caster->transform().position());
      return;
    case AreaEffectTarget::Target:
      // Without a target there is no position to play at, so nothing is shown.
      if (target) PlayAreaEffects(area, Reach, target->transform().position());
      return;
    case AreaEffectTarget::AllTargets: {
      engine::Vector2 centre;
      float radius = 0;
      if (!Centre(caster, target, centre, radius)) return;
      for (engine::GameObject* candidate : AttackCandidates(*caster)) {
        if (!candidate || !Validate(caster, candidate)) continue;
        if (!ValidatePosition(centre, At(*candidate), radius)) break;
        PlayAreaEffects(area, Reach, candidate->transform().position());
      }
      return;
    }
  }
}

// Damage of 0 or less gets a block or puff and no number; anything above is split over
// damageImpactAmount steps.
void PlayerAreaAttack::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject* target,
                                                 int32_t damage, bool critical,
                                                 bool armorBlock) const {
  if (!target) return;
  if (damage <= 0) {
    PlayBlockOrPuff(target, armorBlock);
    return;
  }
  // Must come before the division below, which would otherwise divide by zero for an amount of 0.
  if (damageImpactAmount <= 0) return;
  // Integer division rounds down: 12 damage over 4 steps shows 3 each time.
  ShowSplitDamage(target, damageEffectId, AttachesDamageEffect(), showMultipleDamageEffects, damage,
                  damageImpactAmount, damage / damageImpactAmount, damageImpactInterval, critical);
}

// ---- area support

void PlayerAreaSupport::ActivateOnServer(engine::GameObject* caster,
                                         engine::GameObject* target) const {
  AnnounceCast(caster, target);
  RunAfter(firstImpactDelay, Clock::Real, caster, target,
           [this](engine::GameObject* c, engine::GameObject*) {
             if (!c) return;
             // Read after the delay, so the party as it is at the moment of the effect counts, not
             // as it was at the cast.
             const std::vector<engine::GameObject*> members = PartyOf(*c);
             if (members.empty()) {
               if (Validate(c, c)) Support(c, c);
               return;
             }
             // Each member must pass the rules and be within Reach of the caster with no wall
             // between; one who fails is skipped without affecting the others.
             for (engine::GameObject* member : members)
               if (member && Validate(c, member) && ValidatePosition(At(*c), At(*member), Reach))
                 Support(c, member);
           });
}

void PlayerAreaSupport::PlayCastEffectsOnClient(engine::GameObject* caster,
                                                engine::GameObject* target) const {
  if (!caster) return;
  switch (area.areaEffectTarget) {
    case AreaEffectTarget::Caster:
      PlayAreaEffects(area, Reach, caster->transform().position());
      return;
    case AreaEffectTarget::Target:
      if (target) PlayAreaEffects(area, Reach, target->transform().position());
      return;
    case AreaEffectTarget::AllTargets:
      for (engine::GameObject* member : PartyOf(*caster)) {
        if (!member || !Validate(caster, member)) continue;
        if (!ValidatePosition(At(*caster), At(*member), Reach)) break;
        PlayAreaEffects(area, Reach, member->transform().position());
      }
      return;
  }
}

// The number and the two flags are ignored: support shows effects only, with no text.
void PlayerAreaSupport::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject* target,
                                                  int32_t, bool, bool) const {
  if (!target || impactAmount <= 0) return;
  // A single impact is played directly and needs no routine, so it works without a network manager
  // too.
  if (impactAmount == 1) {
    PlayAttached(impactEffectId, target);
    return;
  }
  // Damage and part keep their default of 0, which is harmless here because texts is off. The
  // effect repeats per step only if showMultipleImpactEffects is set; otherwise it plays once at
  // the start.
  StartOnManager(target->engine(), ImpactRoutine({.effect = impactEffectId,
                                                  .attach = true,
                                                  .everyStep = showMultipleImpactEffects,
                                                  .texts = false,
                                                  .steps = impactAmount,
                                                  .interval = impactInterval},
                                                 engine::Ref<engine::GameObject>(target)));
}

// Healing is worked out per call, so each member's amount is computed separately and conditions
// follow from what that member was healed.
void PlayerAreaHealing::Support(engine::GameObject* caster, engine::GameObject* member) const {
  ApplyHealing(caster, member);
}

void PlayerAreaBoost::Support(engine::GameObject* caster, engine::GameObject* member) const {
  ApplyConditions(caster, member);
}

// ---- direct attack

void PlayerDirectAttack::ActivateOnServer(engine::GameObject* caster,
                                          engine::GameObject* target) const {
  AnnounceCast(caster, target);
  RunAfter(firstDamageImpactDelay, Clock::Real, caster, target,
           [this](engine::GameObject* c, engine::GameObject* t) { CalculateAndApplyDamage(c, t); });
}

void PlayerDirectAttack::PlayCastEffectsOnClient(engine::GameObject* caster,
                                                 engine::GameObject*) const {
  if (caster) PlayPlaced(castEffectId, caster->transform().position());
}

void PlayerDirectAttack::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject* target,
                                                   int32_t damage, bool critical,
                                                   bool armorBlock) const {
  if (!target) return;
  if (damage <= 0) {
    PlayBlockOrPuff(target, armorBlock);
    return;
  }
  // Keeps an amount of 0 or less out of the division below.
  if (damageImpactAmount <= 0) return;
  // One impact shows the full damage at once, with no routine and no rounding.
  if (damageImpactAmount == 1) {
    PlayAttached(damageEffectId, target);
    DamageTexts::Show(*target, damage, critical);
    return;
  }
  // Rounded up, so a positive hit never shows 0 as its first number: 2 damage over 4 steps gives
  // ceil(0.5) = 1, shown as 1, 1, 0, 0. The casts matter, as integer division would drop the
  // fraction before ceil sees it.
  const auto part = static_cast<int32_t>(
      std::ceil(static_cast<float>(damage) / static_cast<float>(damageImpactAmount)));
  // The effect plays once, attached to the target, while the numbers follow 0.1 seconds of real
  // time apart.
  ShowSplitDamage(target, damageEffectId, true, false, damage, damageImpactAmount, part, 0.1f,
                  critical);
}

// ---- self kinds

void PlayerSelfAbility::ActivateOnServer(engine::GameObject* caster, engine::GameObject*) const {
  AnnounceCast(caster, caster);
  RunAfter(delay, Clock::Game, caster, caster, [this](engine::GameObject* c, engine::GameObject*) {
    // Act can rely on a caster that isn't null because of this test; its versions below do not
    // check again.
    if (c) Act(c);
  });
}

// Uses target rather than caster, which works because the server announces these casts with the
// caster as target.
void PlayerSelfAbility::PlayCastEffectsOnClient(engine::GameObject*,
                                                engine::GameObject* target) const {
  PlayAttached(castEffectId, target);
}

void PlayerSelfAbility::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject* target,
                                                  int32_t, bool, bool) const {
  PlayAttached(impactEffectId, target);
}

// Announces an impact with 0 and adds the conditions to the caster.
void PlayerSelfBoost::Act(engine::GameObject* caster) const { ApplyConditions(caster, caster); }

void PlayerSelfHealing::Act(engine::GameObject* caster) const { ApplyHealing(caster, caster); }

void PlayerItemCreation::Act(engine::GameObject* caster) const {
  // A caster without an inventory gets nothing.
  if (auto* inventory = caster->GetComponent<IPlayerInventory>())
    inventory->AddToInventory(itemId, itemStarRankId, 0, 0, itemQuantity, false);
}

void PlayerLight::Act(engine::GameObject* caster) const {
  // The cast drops any fraction of the duration: 90.5 would become 90.
  if (auto* light = caster->GetComponent<IPlayerLight>())
    light->ResetTimer(static_cast<int32_t>(lightDuration));
}

// ---- resurrection

void PlayerResurrection::ActivateOnServer(engine::GameObject* caster,
                                          engine::GameObject* target) const {
  AnnounceCast(caster, target);
  ShowAbilityImpactEffects(caster, target, 0, false, false);
  // False at the end means that even a delay of 0 waits for the next frame, so the player is never
  // revived inside this call.
  RunAfter(resurrectionDelay, Clock::Game, caster, target, &PlayerResurrection::Resurrect, false);
}

// Static, so the delayed step needs no pointer to the ability, unlike the lambdas of the other
// kinds.
void PlayerResurrection::Resurrect(engine::GameObject* caster, engine::GameObject* target) {
  auto* stats = target ? target->GetComponent<PlayerStatsModule>() : nullptr;
  // Checked again because the player may have been revived by other means during the delay; a
  // second revival must not follow.
  if (!stats || stats->Alive.Value()) return;
  // The caster may have gone during the delay and is handed on as it is, possibly null.
  stats->RevivePlayer(caster);
}

void PlayerResurrection::PlayCastEffectsOnClient(engine::GameObject* caster,
                                                 engine::GameObject*) const {
  if (caster) PlayPlaced(castEffectId, caster->transform().position());
}

// Attached to the target, while the cast effect is placed at the caster's position.
void PlayerResurrection::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject* target,
                                                   int32_t, bool, bool) const {
  PlayAttached(resurrectionEffectId, target);
}

}  // namespace game
