/*
 * Settles hits and healing on a monster and rolls the amounts its own abilities deal. An incoming
 * hit passes through protection, defence boost, defence, armour and the critical roll, in that
 * order, before MonsterModule takes it from the health and runs the death if none is left. The
 * target is held twice, as a handle for the server and as a net id for observers, and SetTarget
 * keeps the two in step.
 */
#include "game/creatures/MonsterCombatModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameSettings.h"
#include "game/core/INavigator.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/Monster.h"
#include "game/creatures/MonsterModule.h"

namespace game {

MonsterModule* MonsterCombatModule::Monster() const { return GetComponent<MonsterModule>(); }

void MonsterCombatModule::OnStartClient() {
  if (isServer()) return;
  // INavigator is an interface and Destroy wants a component, hence the cast across to the object
  // behind it. A host returns above and keeps its navigator.
  if (auto* navigator = GetComponent<INavigator>())
    engine().Destroy(*dynamic_cast<engine::Component*>(navigator));
}

void MonsterCombatModule::SetTarget(engine::GameObject* target) {
  SERVER_ONLY();
  target_ = target;
  auto* identity = target ? target->GetComponent<engine::net::NetworkIdentity>() : nullptr;
  // A target without a network identity is still held by the server, but observers read 0, the
  // same as no target.
  CurrentTarget = identity ? identity->netId() : 0;
}

int32_t MonsterCombatModule::GetDefenseReduction(int32_t defense) {
  if (defense <= 0) return 0;
  // The upper bound is exclusive, so the + 1 lets the full defence come up: defence 10 takes off 5
  // to 10.
  return engine().random().Range(defense / 2, defense + 1);
}

int32_t MonsterCombatModule::GetArmorReduction(int32_t armor) {
  // The halves are whole-number divisions, so armour 4 and 5 both draw from 2 up to, but not
  // including, 4. Armour 2 and 3 take off a fixed 1.
  if (armor >= 4) return engine().random().Range(armor / 2, 2 * (armor / 2));
  if (armor >= 2) return 1;
  return 0;
}

TakenHit MonsterCombatModule::TakeDamage(engine::GameObject* attacker, int32_t damage,
                                         bool ignoreDefense, bool ignoreArmor) {
  TakenHit hit;
  SERVER_ONLY_OR(hit);
  MonsterModule* monster = Monster();
  if (!monster || !monster->Alive.Value() || monster->Health.Value() <= 0) return hit;
  auto* conditions = GetComponent<ConditionModule>();
  if (conditions && conditions->Protected) return hit;

  int32_t taken = damage;
  // The boost is a percentage of the raw damage, taken before defence and armour: a boost of 20
  // against 50 leaves 40 for them to reduce.
  if (conditions && conditions->DefenseBoost.Value() > 0)
    taken -= engine::FloorToInt(conditions->DefenseBoost.Value() / 100.0f *
                                static_cast<float>(damage));
  if (!(ignoreDefense && ignoreArmor)) {
    if (!ignoreDefense) taken -= GetDefenseReduction(monster->Defense());
    // Armour is asked only if defence left something, so armorBlock means that armour stopped the
    // rest. Damage 12 less a defence draw of 8 leaves 4, and an armour draw of 5 makes it a Block.
    // Had defence taken all 12, it would be a Puff.
    if (taken >= 1 && !ignoreArmor) {
      taken -= GetArmorReduction(monster->Armor());
      hit.armorBlock = taken < 1;
    }
  }
  // A stopped hit ends here with damage 0: no critical roll, no chat message, and the attacker's
  // last damage time stays as it was.
  if (taken <= 0) {
    monster->Rpc<&MonsterModule::RpcShowEffect>(hit.armorBlock ? EffectIdentifier::Block
                                                               : EffectIdentifier::Puff);
    return hit;
  }

  float chance = GameSettings::BaseCriticalChance;
  if (attacker && attacker->tag() == "Player")
    if (auto* attributes = attacker->GetComponent<PlayerAttributeModule>())
      chance = static_cast<float>(attributes->CriticalChance());
  const int32_t roll = engine().random().Range(1, 101);
  if (chance > static_cast<float>(roll)) {
    hit.critical = true;
    // The boost multiplies what is left after the reductions, so a critical hit cannot break
    // through a full block.
    taken = engine::RoundToInt(static_cast<float>(taken) * GameSettings::CriticalDamageBoost);
  }
  // The result is not cut to the health left: a hit of 10 on a monster with 3 health reports 10,
  // and the chat message and any drain count 10.
  hit.damage = taken;
  if (attacker)
    if (auto* combat = attacker->GetComponent<PlayerCombatModule>())
      combat->UpdateLastDamageDealtTime();
  // The death road may run here; the message names the monster, which stays until removal.
  const std::string monsterName = monster->Monster() ? monster->Monster()->Name : std::string();
  monster->SubtractFromHealth(taken, attacker);
  if (attacker && attacker->tag() == "Player")
    if (auto* chat = attacker->GetComponent<IPlayerSystemChat>())
      chat->SendSystemMessage("damage_dealt_message", {std::to_string(taken), monsterName});
  return hit;
}

int32_t MonsterCombatModule::Heal(engine::GameObject*, int32_t heal) {
  SERVER_ONLY_OR(0);
  MonsterModule* monster = Monster();
  // A monster without health is refused, so healing cannot bring a dead one back.
  if (!monster || !monster->Alive.Value() || monster->Health.Value() <= 0 || heal <= 0) return 0;
  monster->AddToHealth(heal);
  Rpc<&MonsterCombatModule::RpcShowHealingText>(heal, false);
  return heal;
}

namespace {

const MonsterAbilitySetup* RowOf(const MonsterModule* monster, AbilityIdentifier ability) {
  if (!monster || !monster->Monster()) return nullptr;
  for (const MonsterAbilitySetup& row : monster->Monster()->Abilities)
    if (row.AbilityId == ability) return &row;
  return nullptr;
}

}  // namespace

int32_t MonsterCombatModule::CalculateDamage(AbilityIdentifier ability) {
  SERVER_ONLY_OR(0);
  const MonsterAbilitySetup* row = RowOf(Monster(), ability);
  if (!row) return 0;
  // The + 1 makes MaxDamage reachable. The boost below works on the rolled amount: 25 percent on a
  // roll of 40 gives 50.
  int32_t damage = engine().random().Range(row->MinDamage, row->MaxDamage + 1);
  if (auto* conditions = GetComponent<ConditionModule>();
      conditions && conditions->DamageBoost.Value() > 0)
    damage += engine::RoundToInt(conditions->DamageBoost.Value() / 100.0f *
                                 static_cast<float>(damage));
  return damage;
}

int32_t MonsterCombatModule::CalculateHealing(AbilityIdentifier ability) {
  SERVER_ONLY_OR(0);
  const MonsterAbilitySetup* row = RowOf(Monster(), ability);
  if (!row) return 0;
  // Healing has no columns of its own; it reads the row's MinDamage and MaxDamage.
  return engine().random().Range(row->MinDamage, row->MaxDamage);
}

void MonsterCombatModule::RpcShowHealingText(int32_t healedAmount, bool critical) {
  std::string text = "+" + std::to_string(healedAmount);
  if (critical) text += "\r\n<size=3><color=orange>critical_hit!</color></size>";
  lastHealingText = text;
  // A plain call, not a sent one: this already runs on each observer, which shows the text
  // locally.
  if (auto* monster = Monster())
    monster->RpcShowTextEffect(text, engine::Color{0, 1, 0, 1});
}

void MonsterCombatModule::RegisterRemoteCalls(
    engine::net::RemoteCalls<MonsterCombatModule>& calls) {
  calls.Rpc<&MonsterCombatModule::RpcShowHealingText>("RpcShowHealingText");
}

}  // namespace game
