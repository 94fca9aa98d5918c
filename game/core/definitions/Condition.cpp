/*
 * Gives condition definitions their default behaviour: the server hooks do nothing, and the client
 * hook looks the effect up by identifier in the content database and plays it at the target.
 */
#include "game/core/definitions/Condition.h"

#include "engine/core/GameObject.h"
#include "game/core/DatabaseModule.h"
#include "game/core/definitions/Effect.h"

namespace game {

void Condition::StartedOnServer(engine::GameObject*, engine::GameObject&, int32_t) const {}
void Condition::ActivatedOnServer(engine::GameObject*, engine::GameObject&, int32_t) const {}
void Condition::FinishedOnServer(engine::GameObject*, engine::GameObject&) const {}

void Condition::PlayEffectsOnClient(engine::GameObject*, engine::GameObject& target, int32_t,
                                    bool) const {
  PlayEffect(target);
}

void Condition::PlayEffect(engine::GameObject& target) const {
  // Without a database, or when GetEffect finds nothing for EffectId, the call ends quietly and
  // nothing plays.
  auto* database = DatabaseModule::SingletonOrNull();
  if (const Effect* effect = database ? database->GetEffect(EffectId) : nullptr)
    effect->PlayAtTarget(target);
}

}  // namespace game
