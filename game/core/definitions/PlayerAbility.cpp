// The shared steps of the ability definitions: validation, mana, and how hits, healing and
// conditions are applied and announced.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Rounding.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Physics2D.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IConditionTarget.h"
#include "game/core/ILivingCreature.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/IPlayerParty.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/Ability.h"
#include "game/core/definitions/Effect.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

// These tags sort targets: the damage and impact steps ignore an object that carries neither of
// them.
constexpr const char* kPlayerTag = "Player";
constexpr const char* kMonsterTag = "Monster";
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kDamageTextColour{1, 0.2786969f, 0, 1};

// An object without a network identity counts as neither client nor server side, so steps guarded
// by these two checks are skipped for it.
bool IsClientSide(const engine::GameObject& object) {
  auto* identity = object.GetComponent<engine::net::NetworkIdentity>();
  return identity && identity->isClient();
}

bool IsServerSide(const engine::GameObject& object) {
  auto* identity = object.GetComponent<engine::net::NetworkIdentity>();
  return identity && identity->isServer();
}

// The notices of the client-side check appear only on the player's own screen.
void ShowRedText(engine::GameObject& caster, std::string_view key) {
  if (!IsClientSide(caster)) return;
  if (auto* player = caster.GetComponent<PlayerModule>()) player->ShowTextEffect(key, kRed);
}

// Other player types fail here, which bars them both from casting and from being a player target
// in the validation below.
bool IsOrdinaryPlayer(const engine::GameObject& object) {
  auto* player = object.GetComponent<PlayerModule>();
  return player && (player->PlayerType.Value() == PlayerType::Player ||
                    player->PlayerType.Value() == PlayerType::Tutor);
}

const PlayerStatsModule* StatsOf(const engine::GameObject& object) {
  return object.GetComponent<PlayerStatsModule>();
}

// 0 stands for no party, and an object without the party component gets the same answer.
int32_t PartyOf(const engine::GameObject& object) {
  auto* party = object.GetComponent<IPlayerParty>();
  return party ? party->CurrentPartyId() : 0;
}

int32_t GuildOf(const engine::GameObject& object) {
  auto* guild = object.GetComponent<IPlayerGuildCounts>();
  return guild ? guild->CurrentGuildId() : 0;
}

// The test against 0 comes first, because two players without a party would otherwise compare
// equal and pass as members of one.
bool SameParty(const engine::GameObject& a, const engine::GameObject& b) {
  const int32_t party = PartyOf(a);
  return party != 0 && party == PartyOf(b);
}

bool PvPOn(const engine::GameObject& object) {
  auto* standing = object.GetComponent<IPlayerStanding>();
  return standing && standing->PvPSwitchedOn();
}

// Without a standing component the object counts as having no skull.
SkullStatus SkullOf(const engine::GameObject& object) {
  auto* standing = object.GetComponent<IPlayerStanding>();
  return standing ? standing->CurrentSkull() : SkullStatus::NoSkull;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's variables would dangle after the first wait.
engine::Routine DelayedStep(double seconds, Ability::Clock clock,
                            engine::Ref<engine::GameObject> caster,
                            engine::Ref<engine::GameObject> target, Ability::Step step) {
  // A zero or negative delay still gives up one frame, so the step never runs inside the call that
  // scheduled it.
  if (seconds <= 0)
    co_await engine::NextFrame{};
  else if (clock == Ability::Clock::Real)
    co_await engine::WaitForSecondsRealtime(seconds);
  else
    co_await engine::WaitForSeconds(seconds);
  // The objects are looked up again only after the wait. Either may be gone by then, so a step has
  // to cope with null for both.
  step(caster.Get(), target.Get());
}

}  // namespace

// ---- the bare family: no behaviour

bool Ability::Validate(engine::GameObject*, engine::GameObject*) const { return false; }
// The base versions do nothing, so a kind overrides only the stages it has something to do in.
void Ability::ActivateOnServer(engine::GameObject*, engine::GameObject*) const {}
void Ability::PlayCastEffectsOnClient(engine::GameObject*, engine::GameObject*) const {}
void Ability::PlayImpactEffectsOnClient(engine::GameObject*, engine::GameObject*, int32_t, bool,
                                        bool) const {}

// Runs a step now or hands it to a routine on the network manager. The caller gets no handle, so a
// step that is under way can't be cancelled from here, and a step that captures the ability needs
// it to outlive the delay.
void Ability::RunAfter(float delay, Clock clock, engine::GameObject* caster,
                       engine::GameObject* target, Step step, bool zeroRunsNow) {
  // Only an exact 0 runs inside the call, with the pointers as given. With zeroRunsNow off, a
  // delay of 0 goes through the routine and waits for the next frame.
  if (delay == 0 && zeroRunsNow) {
    step(caster, target);
    return;
  }
  // The engine of the objects concerned: the step may be set up from outside a frame.
  engine::Engine* engine = caster   ? &caster->engine()
                           : target ? &target->engine()
                                    : engine::Engine::CurrentOrNull();
  NetworkModule* host = engine ? engine->FindSingleton<NetworkModule>() : nullptr;
  if (!host) {
    engine::Log::Warning("A delayed ability step has no network manager to run on; dropped");
    return;
  }
  // The raw pointers are wrapped in Ref before the wait, so the routine does not hold on to plain
  // pointers across frames.
  host->StartRoutine(DelayedStep(delay, clock, engine::Ref<engine::GameObject>(caster),
                                 engine::Ref<engine::GameObject>(target), std::move(step)));
}

void Ability::ShowDamageText(engine::GameObject& target, int32_t damage, bool critical) {
  PlayDamageText(target, kDamageTextColour, damage, critical, "\r\n<size=3.5><color=red>");
}

// ---- validation

bool PlayerAbility::ValidateEquipment(engine::GameObject& caster) const {
  // Any passes before the inventory is looked up, so such abilities work for a caster without an
  // inventory; the other requirements fail for one.
  if (RequiredEquipmentType == EquipmentType::Any) return true;
  auto* inventory = caster.GetComponent<IPlayerInventory>();
  if (!inventory) return false;
  // Empty hands means both slots are empty: a shield alone in the off hand is enough to fail.
  if (RequiredEquipmentType == EquipmentType::EmptyHands)
    return !inventory->GetEquipment(EquipmentSlot::MainHand) &&
           !inventory->GetEquipment(EquipmentSlot::OffHand);
  // One matching piece in any slot is enough. The loop walks the slot values from 1 up to Finger,
  // so a slot numbered above Finger would not be searched until this bound is changed.
  for (int32_t slot = 1; slot <= static_cast<int32_t>(EquipmentSlot::Finger); ++slot)
    if (const Equipment* worn = inventory->GetEquipment(static_cast<EquipmentSlot>(slot));
        worn && worn->EquipmentType == RequiredEquipmentType)
      return true;
  return false;
}

// The part shared by all four rule sets: the caster must be alive, have the level, be an ordinary
// player with a class that lists this ability, and wear the required equipment. Mana and distance
// are not part of it; ValidateMana and ValidatePosition test those separately.
bool PlayerAbility::ValidateCaster(engine::GameObject& caster) const {
  const PlayerStatsModule* stats = StatsOf(caster);
  if (!stats || !stats->Alive.Value() || stats->Level.Value() < RequiredLevel) return false;
  auto* player = caster.GetComponent<PlayerModule>();
  if (!player || !IsOrdinaryPlayer(caster) || !player->PlayerClass()) return false;
  // Knowledge comes from the class, not from the single player, so adding an ability to a class
  // gives it to every player of that class who has the level.
  const auto& known = player->PlayerClass()->Abilities;
  if (std::find(known.begin(), known.end(), AbilityId) == known.end()) return false;
  return ValidateEquipment(caster);
}

// RuleSet selects the checks, so a kind changes its targeting by its rule set rather than by its
// own copy of this switch. Self support ignores the target.
bool PlayerAbility::Validate(engine::GameObject* caster, engine::GameObject* target) const {
  switch (RuleSet()) {
    case Rules::SelfSupport:
      return ValidateSelfSupportAbility(caster);
    case Rules::Resurrection:
      return ValidateResurrectionAbility(caster, target);
    case Rules::Support:
      return ValidateSupportAbility(caster, target);
    case Rules::Offensive:
      return ValidateOffensiveAbility(caster, target);
  }
  return false;
}

bool PlayerAbility::ValidateSelfSupportAbility(engine::GameObject* caster) const {
  return caster && ValidateCaster(*caster);
}

// Decides whether the caster may attack this target. Players have to pass the PvP rules on top of
// the caster's checks, while monsters only have to be alive. No distance is tested here.
bool PlayerAbility::ValidateOffensiveAbility(engine::GameObject* caster,
                                             engine::GameObject* target) const {
  if (!caster) return false;
  if (!target) {
    // A missing target is the one refusal here that tells the player why; the others return false
    // silently.
    ShowRedText(*caster, "you_need_a_target");
    return false;
  }
  const bool player = target->CompareTag(kPlayerTag);
  // Tags are tested before the caster, so an untagged object or the caster itself is turned down
  // without the costlier class and equipment lookups.
  if ((!player && !target->CompareTag(kMonsterTag)) || target == caster) return false;
  if (!ValidateCaster(*caster)) return false;
  if (player) {
    // Only the caster's switch is read; the target's own PvP setting plays no part in this check.
    if (!PvPOn(*caster)) return false;
    // A black skull may attack only players who have a skull themselves.
    if (SkullOf(*caster) == SkullStatus::BlackSkull && SkullOf(*target) == SkullStatus::NoSkull)
      return false;
    const PlayerStatsModule* stats = StatsOf(*target);
    if (!stats || !stats->Alive.Value() || stats->Level.Value() < GameSettings::PvPRequiredLevel)
      return false;
    // Guild 0 means no guild, so two players without one can still fight each other.
    const int32_t guild = GuildOf(*caster);
    if (guild != 0 && guild == GuildOf(*target)) return false;
    if (SameParty(*caster, *target)) return false;
    return IsOrdinaryPlayer(*target);
  }
  // A monster without the living component passes, since nothing says it is dead.
  auto* living = target->GetComponent<ILivingCreature>();
  return !living || living->IsAlive();
}

// The target must be a living, ordinary player of the caster's party who has reached the PvP
// level. The level test applies to the target, on top of the ability's own level for the caster.
bool PlayerAbility::ValidateSupportAbility(engine::GameObject* caster,
                                           engine::GameObject* target) const {
  if (!caster || !target || !target->CompareTag(kPlayerTag)) return false;
  if (!ValidateCaster(*caster)) return false;
  const PlayerStatsModule* stats = StatsOf(*target);
  if (!stats || !stats->Alive.Value() || stats->Level.Value() < GameSettings::PvPRequiredLevel ||
      !IsOrdinaryPlayer(*target))
    return false;
  return SameParty(*caster, *target);
}

// The mirror of the support rule: here a target that is still alive is refused, and there is no
// level requirement for the target.
bool PlayerAbility::ValidateResurrectionAbility(engine::GameObject* caster,
                                                engine::GameObject* target) const {
  if (!caster || !target) return false;
  if (!ValidateCaster(*caster)) return false;
  const PlayerStatsModule* stats = StatsOf(*target);
  if (!stats || stats->Alive.Value() || !IsOrdinaryPlayer(*target)) return false;
  return SameParty(*caster, *target);
}

// Tests range first and then the line of sight. A target exactly at maxDistance is still in range:
// with 5 as the limit, 5.0 passes and 5.1 fails.
bool PlayerAbility::ValidatePosition(engine::Vector2 castingPoint, engine::Vector2 targetPosition,
                                     float maxDistance) {
  if (engine::Vector2::Distance(castingPoint, targetPosition) > maxDistance) return false;
  // If the project has no such layer the index is negative; the wall test is then skipped, as
  // shifting by a negative amount would be undefined.
  const int wall = engine::physics::Physics2D::Layers().NameToLayer("FullCollision");
  if (wall < 0) return true;
  // Linecast takes a bit mask, not a layer index: layer 8 becomes 1 << 8 = 256, so only that layer
  // can block the view.
  return !engine::physics::Physics2D::Linecast(castingPoint, targetPosition, 1 << wall);
}

// Only tests, without taking mana. A cost of 0 or less passes before the caster is looked at, even
// for a null caster.
bool PlayerAbility::ValidateMana(engine::GameObject* caster) const {
  if (RequiredMana <= 0) return true;
  if (!caster) return false;
  const PlayerStatsModule* stats = StatsOf(*caster);
  if (stats && stats->Mana.Value() >= RequiredMana) return true;
  // ShowRedText filters by side, so the same check can run on the server without showing a notice
  // there.
  ShowRedText(*caster, "not_enough_mana");
  return false;
}

// Takes the cost on the server and reports whether the cast is paid for. It repeats the mana test,
// so the caller does not need to call ValidateMana first; on false nothing has been taken.
bool PlayerAbility::ConsumeMana(engine::GameObject* caster, engine::GameObject* target) const {
  if (!caster || !IsServerSide(*caster) || !ValidateMana(caster)) return false;
  // Training monsters cost no mana, but the test above has already run, so the caster still needs
  // to have the full amount.
  if (auto* training = target ? target->GetComponent<ITrainingTarget>() : nullptr;
      training && training->IsTrainingMonster())
    return true;
  if (RequiredMana > 0)
    if (auto* stats = caster->GetComponent<PlayerStatsModule>())
      stats->SubtractFromMana(RequiredMana);
  return true;
}

// ---- effects on the server

void PlayerAbility::AnnounceCast(engine::GameObject* caster, engine::GameObject* target) const {
  // The cast is announced through the caster's relay, the impact through the target's; without a
  // relay nothing is announced. Only the ability's id is passed, not the object.
  if (auto* relay = caster ? caster->GetComponent<IAbilityEffects>() : nullptr)
    relay->PlayCastAbilityEffects(target, AbilityId);
}

// Each call asks the attacker for a new damage value, so calling it once per target gives every
// target its own value. The formula follows the ability type, and types other than magic and
// distance use melee.
void PlayerAbility::CalculateAndApplyDamage(engine::GameObject* caster,
                                            engine::GameObject* target) const {
  if (!caster || !target) return;
  if (!target->CompareTag(kPlayerTag) && !target->CompareTag(kMonsterTag)) return;
  auto* attacker = caster->GetComponent<IAbilityAttacker>();
  if (!attacker) return;
  int32_t damage = 0;
  switch (AbilityType) {
    // The game:: prefix is needed because the member AbilityType hides the enum of the same name
    // inside this class.
    case game::AbilityType::Magic:
      damage = attacker->CalculateMagicDamage(Power);
      break;
    case game::AbilityType::Distance:
      damage = attacker->CalculateDistanceDamage(Power);
      break;
    default:
      damage = attacker->CalculateMeleeDamage(Power);
      break;
  }
  ApplyDamage(caster, *target, damage);
}

// Magic skips the defence of both, the armour only of players.
void PlayerAbility::ApplyDamage(engine::GameObject* caster, engine::GameObject& target,
                                int32_t damage) const {
  auto* victim = target.GetComponent<IDamageable>();
  if (!victim) return;
  const bool magic = AbilityType == game::AbilityType::Magic;
  // From here on the code uses the damage reported in hit, not the amount asked for, so that
  // drain, announced numbers and conditions agree with what the victim took.
  const TakenHit hit =
      victim->TakeDamage(caster, damage, magic, magic && target.CompareTag(kPlayerTag));
  // The drain is a share of the reported damage: at 20 percent a hit of 45 heals the caster by 9.
  // The factor is computed in float, so the division keeps its fraction until the final rounding.
  if (DamageDrainPercent != 0 && caster)
    if (auto* self = caster->GetComponent<IDamageable>())
      self->Heal(caster,
                 engine::RoundToInt(DamageDrainPercent / 100.0f * static_cast<float>(hit.damage)));
  ShowAbilityImpactEffects(caster, &target, hit.damage, hit.critical, hit.armorBlock);
  AddConditions(caster, target, hit.damage);
}

// Sends the numbers to the target's relay, without changing any health. Callers use an amount of 0
// when there is nothing to show as a number.
void PlayerAbility::ShowAbilityImpactEffects(engine::GameObject* caster, engine::GameObject* target,
                                             int32_t damage, bool critical, bool armorBlock) const {
  if (!target || (!target->CompareTag(kPlayerTag) && !target->CompareTag(kMonsterTag))) return;
  if (auto* relay = target->GetComponent<IAbilityEffects>())
    relay->PlayImpactAbilityEffects(caster, AbilityId, damage, critical, armorBlock);
}

// Heals by the caster's healing value for Power. Without a healer the value is 0, yet the patient
// is still announced to and still gets the conditions.
void PlayerAbility::ApplyHealing(engine::GameObject* caster, engine::GameObject* target) const {
  auto* healer = caster ? caster->GetComponent<IAbilityAttacker>() : nullptr;
  const int32_t heal = healer ? healer->CalculateHealing(Power) : 0;
  auto* patient = target ? target->GetComponent<IDamageable>() : nullptr;
  if (!patient) return;
  // Heal returns the amount that is announced and handed to the conditions, so these follow the
  // patient's result rather than the value asked for.
  const int32_t healed = patient->Heal(caster, heal);
  ShowAbilityImpactEffects(caster, target, healed, false, false);
  AddConditions(caster, *target, healed);
}

// For abilities that carry conditions but neither damage nor healing: the impact is announced with
// 0 so its effects can play, then the conditions are added with an amount of 0.
void PlayerAbility::ApplyConditions(engine::GameObject* caster, engine::GameObject* target) const {
  if (!target) return;
  ShowAbilityImpactEffects(caster, target, 0, false, false);
  AddConditions(caster, *target, 0);
}

// Resolves each id through the database and hands the condition to the target with the caster and
// the amount just dealt or healed. An id the database doesn't know is skipped, and the rest are
// still added.
void PlayerAbility::AddConditions(engine::GameObject* caster, engine::GameObject& target,
                                  int32_t amount) const {
  if (Conditions.empty()) return;
  auto* receiver = target.GetComponent<IConditionReceiver>();
  auto* database = DatabaseModule::SingletonOrNull();
  if (!receiver || !database) return;
  for (ConditionIdentifier id : Conditions)
    if (const Condition* condition = database->GetCondition(id))
      receiver->AddCondition(*condition, caster, amount);
}

}  // namespace game
