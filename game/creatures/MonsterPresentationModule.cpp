#include "game/creatures/MonsterPresentationModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "game/combat/ConditionModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/LanguageModule.h"
#include "game/core/definitions/Monster.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterModule.h"
#include "game/creatures/MonsterMovementModule.h"
#include "game/creatures/MonsterSkinModule.h"

namespace game {

namespace {

std::string TextOf(engine::Engine& engine, std::string_view key) {
  auto* language = engine.FindSingleton<LanguageModule>();
  return language ? language->GetText(key) : std::string(key);
}

}  // namespace

void MonsterPresentationModule::Start() {
  server_ = engine::net::NetworkServer::Of(engine()).active();
  // The server shows nothing.
  if (server_) engine().Destroy(*this);
}

void MonsterPresentationModule::OnMessage(std::string_view name) {
  if (server_ || name != "AnimateAttack") return;
  // Turn to the target before striking.
  auto* combat = GetComponent<MonsterCombatModule>();
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  if (!combat || !skin || combat->CurrentTarget.Value() == 0) return;
  // The copy knows its target by net id; the skin faces it when this client has it.
  engine::net::NetworkIdentity* target =
      engine::net::NetworkClient::Of(engine()).FindSpawned(combat->CurrentTarget.Value());
  if (target)
    skin->direction = GameUtilities::FindTargetDirection(transform().position(),
                                                         target->gameObject().transform().position());
}

void MonsterPresentationModule::Update() {
  auto* monster = GetComponent<MonsterModule>();
  if (!monster) return;
  const double now = engine().time().time;
  auto* movement = GetComponent<MonsterMovementModule>();
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  if (movement && skin) {
    if (movement->IsMoving) {
      lastMoveTime_ = now;
      skin->direction = movement->Direction;
      skin->AnimateWalk();
    } else if (now - lastMoveTime_ >= idleAfter) {
      skin->AnimateIdle();
    }
  }
  const float goal = monster->HealthPercent();
  const float step = healthBarSpeed * engine().time().deltaTime;
  healthBar = std::abs(goal - healthBar) <= step ? goal
                                                 : healthBar + (goal > healthBar ? step : -step);
  if (now - lastTextTime_ >= textInterval) {
    lastTextTime_ = now;
    if (const game::Monster* definition = monster->Monster())
      nameText = TextOf(engine(), definition->Name);
    titleText = monster->IsChampion.Value() ? TextOf(engine(), "champion") : std::string();
  }
  hudShown = minimapPointShown = monster->Alive.Value();
}

void MonsterPresentationModule::LateUpdate() {
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  auto* conditions = GetComponent<ConditionModule>();
  if (skin) skin->Invisible = conditions && conditions->Invisible.Value();
}

}  // namespace game
