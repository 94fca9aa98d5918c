// The targeting commands of the player's combat component. Nothing a client sends is taken on
// trust: the target must be one the sender could have clicked.
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/PlayerStatsModule.h"

namespace game {

engine::GameObject* PlayerCombatModule::AcceptableMainTarget(engine::net::NetId target) const {
  engine::net::NetworkConnection* sender = connectionToClient();
  if (!sender || target == 0) return nullptr;
  engine::net::NetworkIdentity* identity =
      engine::net::NetworkServer::Of(engine()).FindSpawned(target);
  if (!identity) return nullptr;
  engine::GameObject& object = identity->gameObject();
  if (&object == &gameObject() || object.scene() != gameObject().scene()) return nullptr;
  if (!identity->observers().contains(sender)) return nullptr;
  if (object.tag() != "Player" && object.tag() != "Monster") return nullptr;
  // A dead player stays selectable, so that a party member can raise it; a dead creature not.
  if (auto* living = object.GetComponent<ILivingCreature>();
      living && !object.GetComponent<PlayerStatsModule>() && !living->IsAlive())
    return nullptr;
  if (auto* conditions = object.GetComponent<ConditionModule>();
      conditions && conditions->Invisible.Value())
    return nullptr;
  return &object;
}

void PlayerCombatModule::CmdSetMainTarget(engine::net::NetId target) {
  if (engine::GameObject* accepted = AcceptableMainTarget(target)) MainTarget = accepted;
}

void PlayerCombatModule::CmdRemoveMainTarget() {
  MainTarget.Reset();
  targetRotation_ = -1;
}

void PlayerCombatModule::CmdRemoveTargetAndCancelAttack() {
  MainTarget.Reset();
  if (auto* abilities = GetComponent<PlayerAbilityModule>()) abilities->CancelAutoAttackOnServer();
}

void PlayerCombatModule::CmdSetCombatMode(game::CombatMode mode) {
  if (mode == game::CombatMode::Balanced || mode == game::CombatMode::Defensive ||
      mode == game::CombatMode::Offensive)
    CombatMode = mode;
}

}  // namespace game
