#include "game/combat/ConditionModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/definitions/Condition.h"

namespace game {

void ConditionModule::AddCondition(const Condition& condition, engine::GameObject* caster,
                                   int32_t damageTaken) {
  SERVER_ONLY();
  const ConditionIdentifier id = condition.ConditionId;
  RemoveCondition(id);
  const ConditionInfo& info = Conditions[id] =
      ConditionInfo{.Condition = &condition,
                    .IntervalTime = startIntervalTime,
                    .ConditionTime = condition.ConditionDuration,
                    .DamageTaken = damageTaken,
                    .Caster = caster};
  conditionStates.Set(id, InitialState(condition));
  ConditionStarted(info);
}

void ConditionModule::RemoveCondition(ConditionIdentifier conditionId) {
  SERVER_ONLY();
  auto it = Conditions.find(conditionId);
  if (it == Conditions.end()) return;
  ConditionFinished(it->second);
  Conditions.erase(it);
  conditionStates.Remove(conditionId);
}

void ConditionModule::StartLoginProtection(const Condition* loginProtection) {
  SERVER_ONLY();
  if (!loginProtection) {
    engine::Log::Error("No login protection for '{}': the content has no such condition",
                       gameObject().name());
    return;
  }
  AddCondition(*loginProtection, &gameObject(), 0);
  LoginProtected = true;
}

void ConditionModule::StartProtection() {
  SERVER_ONLY();
  const DatabaseModule* database = DatabaseModule::SingletonOrNull();
  const Condition* protection =
      database ? database->GetCondition(ConditionIdentifier::Protection) : nullptr;
  if (!protection) {
    engine::Log::Error("No protection for '{}': the content has no such condition",
                       gameObject().name());
    return;
  }
  // Set after the condition: applying it again first ends the old one, which clears the flag.
  AddCondition(*protection, &gameObject(), 0);
  Protected = true;
}

// Damage and heal over time wait one interval before they first act; those kinds come with the
// condition kinds, so every condition starts ready for now.
ConditionState ConditionModule::InitialState(const Condition& /*condition*/) {
  return ConditionState::Ready;
}

void ConditionModule::ConditionStarted(const ConditionInfo& /*info*/) {}

// Until the definitions carry their kinds, the login protection is the one kind known here.
void ConditionModule::ConditionFinished(const ConditionInfo& info) {
  if (!info.Condition) return;
  if (info.Condition->ConditionId == ConditionIdentifier::LoginProtection) LoginProtected = false;
  if (info.Condition->ConditionId == ConditionIdentifier::Protection) Protected = false;
}

void ConditionModule::OnInvisible(bool /*oldValue*/, bool /*newValue*/) {}

}  // namespace game
