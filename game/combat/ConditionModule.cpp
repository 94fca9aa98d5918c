/*
 * Runs timed conditions on a creature: the server decides, clients keep a mirror for display. On
 * the server, AddCondition and RemoveCondition change Conditions and conditionStates together and
 * call the definition's start and finish hooks, while Update moves each condition between Ready
 * and Interval until its time is up. Changes to conditionStates arrive on clients through
 * OnStateChanged, which adds or erases mirror entries; there Update only counts the timers down.
 * The definitions act back on the creature through AddBoost and the setters.
 */
#include "game/combat/ConditionModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Condition.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";

// Gives 0 for a null object and for one without a NetworkIdentity, so an effect without a caster
// can still be sent.
engine::net::NetId NetIdOf(engine::GameObject* object) {
  auto* identity = object ? object->GetComponent<engine::net::NetworkIdentity>() : nullptr;
  return identity ? identity->netId() : 0;
}

}  // namespace

void ConditionModule::Awake() {
  conditionStates.onChange = [this](engine::net::SyncOperation operation, ConditionIdentifier id,
                                    const ConditionState&, const ConditionState& newState) {
    OnStateChanged(operation, id, newState);
  };
}

const Condition* ConditionModule::Definition(ConditionIdentifier id) const {
  auto* database = DatabaseModule::SingletonOrNull();
  return database ? database->GetCondition(id) : nullptr;
}

// Ends a running condition of the same identifier first, so the old FinishedOnServer has run
// before the new StartedOnServer. The entry and its state are in place before that hook is called,
// so code it triggers already finds the condition active.
void ConditionModule::AddCondition(const Condition& condition, engine::GameObject* caster,
                                   int32_t damageTaken) {
  SERVER_ONLY();
  const ConditionIdentifier id = condition.ConditionId;
  RemoveCondition(id);
  Conditions[id] = ConditionInfo{.Condition = &condition,
                                 .IntervalTime = startIntervalTime,
                                 .ConditionTime = condition.ConditionDuration,
                                 .DamageTaken = damageTaken,
                                 .Caster = caster};
  // Ready is activated by the next server update; Interval first waits out the startIntervalTime
  // of one second.
  conditionStates.Set(id, condition.WaitsBeforeFirstActivation() ? ConditionState::Interval
                                                                  : ConditionState::Ready);
  condition.StartedOnServer(caster, gameObject(), damageTaken);

  // Supporting a skulled player marks the supporter.
  if (caster && caster != &gameObject() && caster->tag() == kPlayerTag &&
      gameObject().tag() == kPlayerTag) {
    auto* ownStanding = GetComponent<PlayerPvPModule>();
    auto* casterStanding = caster->GetComponent<PlayerPvPModule>();
    if (ownStanding && casterStanding && ownStanding->SkullStatus.Value() != SkullStatus::NoSkull)
      casterStanding->EnterWhiteSkull();
  }
}

void ConditionModule::RemoveCondition(ConditionIdentifier conditionId) {
  SERVER_ONLY();
  auto it = Conditions.find(conditionId);
  if (it == Conditions.end()) return;
  // Copied because erasing destroys the entry. Entry and state go before FinishedOnServer is
  // called, so a nested RemoveCondition for the same identifier finds nothing and the hook runs
  // once.
  const ConditionInfo info = it->second;
  Conditions.erase(it);
  conditionStates.Remove(conditionId);
  if (info.Condition) info.Condition->FinishedOnServer(info.Caster.Get(), gameObject());
}

void ConditionModule::StartProtection() {
  SERVER_ONLY();
  StartProtection(Definition(ConditionIdentifier::Protection));
}

// The flags are set after the condition: applying it again first ends the old one, which
// clears them.
void ConditionModule::StartProtection(const Condition* protection) {
  SERVER_ONLY();
  if (!protection) {
    engine::Log::Error("No protection for '{}': the content has no such condition",
                       gameObject().name());
    return;
  }
  // The creature is its own caster, so the skull rule in AddCondition does not apply.
  AddCondition(*protection, &gameObject(), 0);
  Protected = true;
}

void ConditionModule::StartLoginProtection(const Condition* loginProtection) {
  SERVER_ONLY();
  if (!loginProtection) {
    engine::Log::Error("No login protection for '{}': the content has no such condition",
                       gameObject().name());
    return;
  }
  AddCondition(*loginProtection, &gameObject(), 0);
  // Set last for the same reason as Protected: AddCondition may first end a login protection that
  // is still running.
  LoginProtected = true;
}

// Unlike the server's overload, this leaves an existing entry and its timers as they are. With an
// unknown definition the entry is still made, with a condition time of 0.
void ConditionModule::AddCondition(ConditionIdentifier conditionId) {
  CLIENT_ONLY();
  if (Conditions.contains(conditionId)) return;
  const Condition* definition = Definition(conditionId);
  Conditions[conditionId] =
      ConditionInfo{.Condition = definition,
                    .IntervalTime = 1.0f,
                    .ConditionTime = definition ? definition->ConditionDuration : 0.0f};
}

void ConditionModule::OnStateChanged(engine::net::SyncOperation operation, ConditionIdentifier id,
                                     ConditionState newState) {
  // A host is server and client at once; its Conditions are already written by the server methods.
  if (isServer()) return;
  switch (operation) {
    case engine::net::SyncOperation::Add:
      AddCondition(id);
      break;
    case engine::net::SyncOperation::Set:
      // Creates the entry if the mirror lacks it, so the lookup below never adds an empty one.
      AddCondition(id);
      if (newState == ConditionState::Interval) {
        ConditionInfo& info = Conditions[id];
        // Restarts the local countdown from the full interval, as the server does on activation.
        if (info.Condition) info.IntervalTime = info.Condition->IntervalDuration;
      }
      break;
    case engine::net::SyncOperation::Remove:
      Conditions.erase(id);
      break;
    case engine::net::SyncOperation::Clear:
      Conditions.clear();
      break;
    default:
      break;
  }
}

void ConditionModule::Update() {
  if (Conditions.empty()) return;
  const float deltaTime = engine().time().deltaTime;
  if (isServer())
    UpdateOnServer(deltaTime);
  else
    UpdateOnClient(deltaTime);
}

// A creature without a PlayerStatsModule never counts as dead here, so its conditions end by time
// or by RemoveCondition.
bool ConditionModule::OwnerDead() const {
  auto* stats = GetComponent<PlayerStatsModule>();
  return stats && !stats->Alive.Value();
}

// Over a copy of the identifiers: an activation may add or remove conditions.
void ConditionModule::UpdateOnServer(float deltaTime) {
  activeIds_.clear();
  for (const auto& [id, info] : Conditions) activeIds_.push_back(id);
  for (ConditionIdentifier id : activeIds_) {
    auto it = Conditions.find(id);
    if (it == Conditions.end()) continue;
    const ConditionState* state = conditionStates.TryGet(id);
    // Activation, countdown and the return to Ready take separate frames. With an interval of 2 s
    // and frames of 0.5 s, frame 0 activates, frames 1 to 4 count down to 0, frame 5 sets Ready
    // and frame 6 activates again, 3 s after the first.
    if (state && *state == ConditionState::Ready) {
      if (const Condition* definition = it->second.Condition) {
        // State and timer are set before the activation, so if that replaces the condition, the
        // new one's values are not overwritten.
        conditionStates.Set(id, ConditionState::Interval);
        it->second.IntervalTime = definition->IntervalDuration;
        const int32_t damageTaken = it->second.DamageTaken;
        definition->ActivatedOnServer(it->second.Caster.Get(), gameObject(), damageTaken);
        // The activation may have erased or replaced the entry, which would leave the old iterator
        // dangling.
        it = Conditions.find(id);
        if (it == Conditions.end()) continue;
      }
    } else if (state && *state == ConditionState::Interval) {
      if (it->second.IntervalTime <= 0)
        conditionStates.Set(id, ConditionState::Ready);
      else
        it->second.IntervalTime -= deltaTime;
    }
    // Tested after the activation, so a condition with a duration of 0 that starts Ready still
    // acts once before it is removed.
    if (OwnerDead() || it->second.ConditionTime <= 0)
      RemoveCondition(id);
    else
      it->second.ConditionTime -= deltaTime;
  }
}

// Timers stop at 0 and nothing is erased here: an entry stays until the server's Remove or Clear
// arrives.
void ConditionModule::UpdateOnClient(float deltaTime) {
  for (auto& [id, info] : Conditions) {
    const ConditionState* state = conditionStates.TryGet(id);
    if (state && *state == ConditionState::Interval)
      info.IntervalTime = std::max(0.0f, info.IntervalTime - deltaTime);
    info.ConditionTime = std::max(0.0f, info.ConditionTime - deltaTime);
  }
}

void ConditionModule::AddBoost(ConditionBoost boost, float amount) {
  // Whole-number boosts drop the fraction towards zero, so 7.9 adds 7 and -7.9 takes 7 away again;
  // equal and opposite amounts cancel out.
  const auto whole = static_cast<int32_t>(amount);
  switch (boost) {
    case ConditionBoost::Speed: SpeedBoost = SpeedBoost.Value() + whole; break;
    case ConditionBoost::Damage: DamageBoost = DamageBoost.Value() + amount; break;
    case ConditionBoost::Defense: DefenseBoost = DefenseBoost.Value() + amount; break;
    case ConditionBoost::Mana: ManaBoost = ManaBoost.Value() + whole; break;
    case ConditionBoost::Health: HealthBoost = HealthBoost.Value() + whole; break;
    case ConditionBoost::SlowSpeed: SlowSpeedModifier = SlowSpeedModifier.Value() + amount; break;
    case ConditionBoost::Stamina: StaminaBoost = StaminaBoost.Value() + amount; break;
    case ConditionBoost::Experience: ExperienceBoost += amount; break;
  }
}

void ConditionModule::SetInvisible(bool invisible) {
  // A condition that ends must not reveal a game master who is hidden by SetGameMasterInvisible.
  if (!invisible && gameMasterInvisible_) return;
  Invisible = invisible;
}

void ConditionModule::SetGameMasterInvisible(bool invisible) {
  SERVER_ONLY();
  gameMasterInvisible_ = invisible;
  Invisible = invisible;
}

// The call goes out through the PlayerModule, so a creature without one shows no effects. The
// caster travels as its network id.
void ConditionModule::PlayConditionEffects(engine::GameObject* caster,
                                           ConditionIdentifier condition, int32_t amount,
                                           bool critical) {
  if (auto* player = GetComponent<PlayerModule>())
    player->Rpc<&PlayerModule::RpcPlayConditionEffects>(NetIdOf(caster), condition, amount,
                                                        critical);
}

void ConditionModule::OnInvisible(bool /*oldValue*/, bool /*newValue*/) {}

}  // namespace game
