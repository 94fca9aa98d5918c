/*
 * Keeps the list of players inside a monster's detection area and chooses its target from it.
 * Trigger events add and remove players on the spot, and the first to enter becomes the target at
 * once if there is none. A timed pass on the server then drops a target that no longer qualifies
 * and picks the closest player that does. The choice is stored in MonsterCombatModule; only the
 * list lives here.
 */
#include "game/creatures/MonsterDetectorModule.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/ConditionModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/INavigator.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/world/PlayerTrigger.h"

namespace game {

namespace {

bool ServerRuns(const engine::Component& component) {
  return engine::net::NetworkServer::Of(component.engine()).active();
}

}  // namespace

bool MonsterDetectorModule::Qualifies(const engine::GameObject& player) const {
  if (player.IsBeingDestroyed()) return false;
  auto* module = player.GetComponent<PlayerModule>();
  // A player object without a PlayerModule passes this test, while one without PlayerStatsModule
  // fails the next.
  if (module && module->PlayerType.Value() != PlayerType::Player &&
      module->PlayerType.Value() != PlayerType::Tutor)
    return false;
  auto* stats = player.GetComponent<PlayerStatsModule>();
  if (!stats || !stats->Alive.Value() || stats->Health.Value() <= 0) return false;
  if (auto* conditions = player.GetComponent<ConditionModule>();
      conditions && conditions->Invisible.Value())
    return false;
  return !GameUtilities::HasWorldCollisionInPath(gameObject(), player);
}

void MonsterDetectorModule::Start() {
  const auto* identity = GetComponent<engine::net::NetworkIdentity>();
  // Only a pure client goes on; a host is a server as well and needs its area.
  if (!identity || !identity->isClient() || identity->isServer()) return;
  // A trigger on the monster's own object is left alone, since only those on children belong to
  // the detection area.
  for (auto* area : gameObject().GetComponentsInChildren<engine::physics::Collider2D>())
    if (area->isTrigger() && &area->gameObject() != &gameObject()) area->SetEnabled(false);
}

void MonsterDetectorModule::Update() {
  if (!ServerRuns(*this)) return;
  const double now = engine().time().time;
  // The start value lies far in the past, so the first Update on the server validates at once.
  if (now - lastTargetValidationTime_ < validationInterval) return;
  lastTargetValidationTime_ = now;
  ValidateAndPick();
}

void MonsterDetectorModule::ValidateAndPick() {
  auto* combat = GetComponent<MonsterCombatModule>();
  if (!combat) return;
  if (engine::GameObject* target = combat->Target()) {
    // Only player targets are checked; one with another tag stays until it is destroyed or
    // replaced.
    if (target->tag() == "Player" && !Qualifies(*target)) {
      combat->ClearTarget();
      if (auto* navigator = GetComponent<INavigator>()) navigator->Stop();
    }
  } else if (combat->CurrentTarget.Value() != 0) {
    combat->ClearTarget();  // the target is gone
  }
  // Has to come before the loop below, which dereferences each handle without a null test.
  std::erase_if(NearbyPlayers, [](const engine::Ref<engine::GameObject>& p) { return !p; });
  if (combat->Target() || NearbyPlayers.empty()) return;
  const engine::Vector2 here = transform().position();
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& candidate : NearbyPlayers) {
    engine::GameObject* player = candidate.Get();
    if (!Qualifies(*player)) continue;
    // Squared distances sort the same as real ones and need no square root: offsets 3 and 4 give
    // 25. On a tie the player listed first wins.
    const float distance = (engine::Vector2(player->transform().position()) - here).SqrMagnitude();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = player;
    }
  }
  if (best) combat->SetTarget(best);
}

void MonsterDetectorModule::PlayerEntered(engine::GameObject& player) {
  // A player already listed is not added again, so repeated enter events leave one entry.
  if (std::any_of(NearbyPlayers.begin(), NearbyPlayers.end(),
                  [&](const auto& p) { return p.Get() == &player; }))
    return;
  NearbyPlayers.emplace_back(&player);
  if (!ServerRuns(*this)) return;
  // The newcomer is taken without Qualifies. If it is invisible or behind a wall, the next timed
  // pass drops it.
  if (auto* combat = GetComponent<MonsterCombatModule>(); combat && !combat->Target())
    combat->SetTarget(&player);
}

void MonsterDetectorModule::PlayerLeft(engine::GameObject& player) {
  // Leaving the area does not clear the target: a monster goes on with a player it has already
  // picked until ValidateAndPick finds that player unfit.
  std::erase_if(NearbyPlayers, [&](const engine::Ref<engine::GameObject>& p) {
    return !p || p.Get() == &player;
  });
}

void MonsterDetectorModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (engine::GameObject* player = PlayerOf(other)) PlayerEntered(*player);
}

void MonsterDetectorModule::OnTriggerExit2D(engine::Collider2D& other) {
  if (engine::GameObject* player = PlayerOf(other)) PlayerLeft(*player);
}

}  // namespace game
