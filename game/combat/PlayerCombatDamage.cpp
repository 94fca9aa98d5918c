// The damage, defence, dodge and healing rules of the player's combat component.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameSettings.h"
#include "game/core/ICombatGear.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kMonsterTag = "Monster";
// Seconds, as compared with Now() in HasActionInLastTwoMinutes.
constexpr double kActionWindow = 120.0;

// Chance factor by tile distance 0..9; farther shots use 3.5.
constexpr std::array<float, 10> kDistanceHitFactors = {4, 4, 4.5f, 5, 6, 6, 6, 5, 4.5f, 4};

float AsFloat(int32_t value) { return static_cast<float>(value); }

}  // namespace

// Scales the weapon part of AttackDamage. DefenseFactor runs the other way, so a mode that gains
// attack gives up defence: Offensive has 1.0 and 0.5, Defensive 0.5 and 1.0. An unknown mode
// yields 0.
float PlayerCombatModule::AttackFactor(game::CombatMode mode) {
  switch (mode) {
    case game::CombatMode::Balanced: return 0.75f;
    case game::CombatMode::Defensive: return 0.5f;
    case game::CombatMode::Offensive: return 1.0f;
    default: return 0;
  }
}

float PlayerCombatModule::DefenseFactor(game::CombatMode mode) {
  switch (mode) {
    case game::CombatMode::Balanced: return 0.75f;
    case game::CombatMode::Defensive: return 1.0f;
    case game::CombatMode::Offensive: return 0.5f;
    default: return 0;
  }
}

void PlayerCombatModule::Awake() { lastShieldingChargesUpdate_ = 0; }

double PlayerCombatModule::Now() const { return engine().time().time; }

int32_t PlayerCombatModule::Range(int32_t min, int32_t max) {
  return engine().random().Range(min, max);
}

// The effect RPC belongs to PlayerModule, so it is sent through that sibling; without one nothing
// is shown.
void PlayerCombatModule::ShowEffect(EffectIdentifier effect) {
  if (auto* player = GetComponent<PlayerModule>()) player->Rpc<kRpcShowEffect>(effect);
}

void PlayerCombatModule::RefillShieldCharges() {
  const double now = Now();
  if (now - lastShieldingChargesUpdate_ < shieldingChargesInterval) return;
  lastShieldingChargesUpdate_ = now;
  // From 0 the first interval restores a single charge and the next one fills up to the maximum. A
  // shield that still holds a charge is full again after one interval.
  shieldCharges_ = shieldCharges_ > 0 ? GameSettings::MaxShieldingCharges
                                      : std::max(0, shieldCharges_ + 1);
}

// TakeDamage calls this after its immunity checks, so a hit that could not land costs no stamina.
// Stamina is spent only when the dodge succeeds, and too little of it rules a dodge out.
bool PlayerCombatModule::TryDodge() {
  SERVER_ONLY_OR(false);
  auto* stats = GetComponent<PlayerStatsModule>();
  auto* attributes = GetComponent<PlayerAttributeModule>();
  if (!stats || stats->Stamina.Value() < GameSettings::DodgeStaminaCost) return false;
  const int32_t roll = Range(1, 101);
  // Without an attribute component the chance is 5 percent.
  if (roll > (attributes ? attributes->Dodge() : 5)) return false;
  stats->UpdateStamina(stats->Stamina.Value() - GameSettings::DodgeStaminaCost);
  if (auto* player = GetComponent<PlayerModule>())
    player->Rpc<kRpcShowTextEffect>(std::string("dodged"), engine::Color{1, 1, 1, 1});
  return true;
}

// The reduction is rolled between half of c and c. Shielding 20 and defence 30 in Balanced mode
// give 7.23 * 30 * 0.015 * 0.75 = 2.44, so c is 3 and the call is Range(1, 4). Defence 0 makes c
// 0, while shielding 0 skips the formula and takes off 1.
int32_t PlayerCombatModule::GetDefenseReduction(int32_t shielding, int32_t defense) {
  SERVER_ONLY_OR(0);
  if (shielding == 0) return 1;
  const int32_t c = engine::CeilToInt((AsFloat(shielding) * 0.25f + 2.23f) * AsFloat(defense) *
                                      0.015f * DefenseFactor(CombatMode.Value()));
  return Range(c / 2, c + 1);
}

// Runs a hit through immunity, dodge, percentage cuts, shield, armour, critical and the player
// cut, in that order. Each early return before the shield step hands back the untouched result.
// Once the hit gets through, hit.damage holds the final amount, which is not limited to the health
// that was left.
TakenHit PlayerCombatModule::TakeDamage(engine::GameObject* attacker, int32_t damage,
                                        bool ignoreDefense, bool ignoreArmor) {
  TakenHit hit;
  SERVER_ONLY_OR(hit);
  auto* stats = GetComponent<PlayerStatsModule>();
  auto* conditions = GetComponent<ConditionModule>();
  auto* attributes = GetComponent<PlayerAttributeModule>();
  const auto* gear = GetComponent<ICombatGear>();
  if (!stats || !stats->Alive.Value()) return hit;
  if (conditions && conditions->Protected) return hit;
  // A protection zone shields only a player without a logout block, so running into one during a
  // fight does not stop the damage.
  if (IsOnProtectionZone.Value() && !IsLogoutBlocked.Value()) return hit;
  // Login protection holds against monsters only; players and hits without an attacker pass.
  if (conditions && conditions->LoginProtected && attacker && attacker->tag() == kMonsterTag)
    return hit;
  if (stats->Health.Value() < 1) return hit;
  if (TryDodge()) return hit;

  // The two percentage cuts compound, and each is rounded down in the attacker's favour. For 50
  // damage, a sigil power of 15 takes 7 and leaves 43; a boost of 10 then takes 4 and leaves 39.
  int32_t taken = damage;
  if (const int32_t p = gear ? gear->SigilPower(SigilIdentifier::Protection) : 0)
    taken -= engine::FloorToInt(AsFloat(p) / 100.0f * AsFloat(taken));
  if (conditions && conditions->DefenseBoost.Value() > 0)
    taken -= engine::FloorToInt(conditions->DefenseBoost.Value() / 100.0f * AsFloat(taken));

  const bool bothIgnored = ignoreDefense && ignoreArmor;
  // Kept from before the charge is spent, so that the block which uses up the last charge still
  // passes the training check below.
  const int32_t charges = shieldCharges_;
  if (!bothIgnored) {
    if (!ignoreDefense && charges > 0) {
      --shieldCharges_;
      const int32_t defense = engine::RoundToInt(gear ? gear->AdjustedDefense() : 0);
      taken -= GetDefenseReduction(attributes ? attributes->Shielding() : 0, defense);
    }
    // Armour is rolled only when the shield left some damage, so armorBlock means that armour
    // stopped the rest.
    if (taken >= 1 && !ignoreArmor) {
      const int32_t armor = engine::RoundToInt(gear ? gear->AdjustedArmor() : 0);
      // Armour 7 rolls with Range(3, 6), since the upper bound is made even. Armour 2 or 3 takes
      // off exactly 1, and less than 2 takes off nothing.
      const int32_t reduction =
          armor >= 4 ? Range(armor / 2, armor & ~1) : (armor >= 2 ? 1 : 0);
      taken -= reduction;
      hit.armorBlock = taken < 1;
    }
  }

  if (taken < 1) {
    ShowEffect(hit.armorBlock ? EffectIdentifier::Block : EffectIdentifier::Puff);
    const bool recentlyDealt =
        Now() - lastDamageDealtTime_ < GameSettings::MaxTimeWithoutDamageToIncreaseShielding;
    // Shielding trains only on hits stopped without armour, with a blocking off-hand, a charge in
    // hand and damage dealt recently, so a player who never strikes back gains nothing.
    if (!hit.armorBlock && gear && gear->OffHandBlocks() && charges >= 1 && recentlyDealt &&
        attributes)
      attributes->AddExperienceToAttribute(
          AttributeType::Shielding, GameSettings::Runtime(engine()).TrainingExperiencePerHit);
    SetLogoutBlock(GameSettings::LogoutBlockDuration);
    return hit;
  }

  float criticalChance = GameSettings::BaseCriticalChance;
  float cut = 0;
  const bool playerAttacker = attacker && attacker->tag() == kPlayerTag;
  // Another player's hit that gets through marks the attacker, extends the attacker's logout block
  // and swaps in its own critical chance and a 50 percent cut.
  if (playerAttacker) {
    if (auto* standing = attacker->GetComponent<IPlayerStanding>()) standing->EnterWhiteSkull();
    if (auto* attackerCombat = attacker->GetComponent<IPlayerCombatState>())
      attackerCombat->SetLogoutBlock(GameSettings::ExtendedLogoutBlockDuration);
    criticalChance = 10;
    cut = 0.5f;
  }
  if (criticalChance > AsFloat(Range(1, 101))) {
    hit.critical = true;
    taken = engine::CeilToInt(AsFloat(taken) * GameSettings::CriticalDamageBoost);
  }
  auto* standing = GetComponent<IPlayerStanding>();
  // The cut is waived for a target with a black skull. A player's hit of 25 becomes 13 on others,
  // rounded up, and stays 25 on a black skull. For other attackers cut is 0 and nothing changes.
  if (!standing || standing->CurrentSkull() != SkullStatus::BlackSkull)
    taken = engine::CeilToInt((1.0f - cut) * AsFloat(taken));
  hit.damage = taken;

  stats->UpdateHealth(attacker, stats->Health.Value() - taken);
  // Only damage that got through refreshes the attacker's time, which feeds both the shielding
  // training check and HasActionInLastTwoMinutes.
  if (auto* attackerCombat = attacker ? attacker->GetComponent<PlayerCombatModule>() : nullptr)
    attackerCombat->UpdateLastDamageDealtTime();

  std::string attackerName;
  if (auto* attackerStats = attacker ? attacker->GetComponent<PlayerStatsModule>() : nullptr)
    attackerName = attackerStats->PlayerName.Value();
  if (connectionToClient())
    if (auto* chat = GetComponent<IPlayerSystemChat>())
      chat->SendSystemMessage("damage_received_message", {attackerName, std::to_string(taken)});
  if (playerAttacker)
    if (auto* attackerChat = attacker->GetComponent<IPlayerSystemChat>();
        attackerChat && attacker->GetComponent<PlayerCombatModule>() &&
        attacker->GetComponent<PlayerCombatModule>()->connectionToClient())
      attackerChat->SendSystemMessage("damage_dealt_message",
                                      {std::to_string(taken), stats->PlayerName.Value()});
  // A hit that ignores both defence and armour does damage without starting or renewing the
  // target's logout block.
  if (bothIgnored) return hit;
  SetLogoutBlock(GameSettings::LogoutBlockDuration);
  return hit;
}

// Rolls between a floor of ability power plus a fifth of the level and a boosted maximum. With
// power 10, level 50, attack 30, skill 20 and a factor of 0.1, min is 20, m is 80 and t is 88. An
// aggression power of 10 adds 9, giving Range(20, 98).
int32_t PlayerCombatModule::AttackDamage(int32_t abilityPower, int32_t skill, float multiplier) {
  auto* stats = GetComponent<PlayerStatsModule>();
  auto* conditions = GetComponent<ConditionModule>();
  const auto* gear = GetComponent<ICombatGear>();
  const float factor = multiplier * AttackFactor(CombatMode.Value());
  const int32_t attack = engine::RoundToInt(gear ? gear->AdjustedAttack() : 0);
  const int32_t level = engine::RoundToInt(AsFloat(stats ? stats->Level.Value() : 0) / 5.0f);
  const int32_t min = abilityPower + level;
  const int32_t m =
      engine::RoundToInt(AsFloat(attack) * factor * AsFloat(skill) + AsFloat(min));
  int32_t t = m + engine::CeilToInt(AsFloat(abilityPower * m) * 0.01f);
  if (const int32_t p = gear ? gear->SigilPower(SigilIdentifier::Aggression) : 0)
    t += engine::CeilToInt(AsFloat(p) / 100.0f * AsFloat(t));
  if (conditions && conditions->DamageBoost.Value() > 0)
    t += engine::CeilToInt(conditions->DamageBoost.Value() / 100.0f * AsFloat(t));
  return Range(min, t + 1);
}

// The melee, distance and magic variants differ only in attribute and multiplier. Without an
// attribute component the skill is 0, which removes the weapon's share and leaves ability power
// and level.
int32_t PlayerCombatModule::CalculateMeleeDamage(int32_t abilityPower) {
  SERVER_ONLY_OR(0);
  auto* attributes = GetComponent<PlayerAttributeModule>();
  return AttackDamage(abilityPower, attributes ? attributes->Melee() : 0, meleeDamageMultiplier);
}

int32_t PlayerCombatModule::CalculateDistanceDamage(int32_t abilityPower) {
  SERVER_ONLY_OR(0);
  auto* attributes = GetComponent<PlayerAttributeModule>();
  return AttackDamage(abilityPower, attributes ? attributes->Distance() : 0,
                      distanceDamageMultiplier);
}

int32_t PlayerCombatModule::CalculateMagicDamage(int32_t abilityPower) {
  SERVER_ONLY_OR(0);
  auto* attributes = GetComponent<PlayerAttributeModule>();
  return AttackDamage(abilityPower, attributes ? attributes->Magic() : 0, magicDamageMultiplier);
}

int32_t PlayerCombatModule::CalculateHealing(int32_t abilityPower) {
  SERVER_ONLY_OR(0);
  auto* stats = GetComponent<PlayerStatsModule>();
  auto* attributes = GetComponent<PlayerAttributeModule>();
  // The level is divided as an integer here, while AttackDamage rounds: level 48 counts 9 here and
  // 10 there. With magic 20 and power 50, b goes from 39 to 58.5 and the call is Range(29, 60).
  float b = AsFloat((stats ? stats->Level.Value() : 0) / 5 +
                    ((attributes ? attributes->Magic() : 0) + 10));
  b = b + b * AsFloat(abilityPower) * 0.01f;
  return Range(engine::FloorToInt(b * 0.5f), engine::CeilToInt(b) + 1);
}

float PlayerCombatModule::GetDistanceHitChance(int32_t distanceFromTarget,
                                               float bonusHitChance) const {
  auto* attributes = GetComponent<PlayerAttributeModule>();
  const PlayerClass* playerClass = attributes ? attributes->CurrentClass() : nullptr;
  // The distance rules apply to archers only; other classes, or no class at all, get 100.
  if (!playerClass || !PlayerClass::IsArcher(playerClass->PlayerClassId)) return 100;
  const int32_t d = std::max(0, distanceFromTarget);
  const float factor = d < static_cast<int32_t>(kDistanceHitFactors.size())
                           ? kDistanceHitFactors[static_cast<std::size_t>(d)]
                           : 3.5f;
  // Skill below 10 counts as 10. At distance 3 the factor is 5, so skill 12 gives 60 and skill 20
  // is capped at 90. The bonus comes after the cap and can lift the chance above it.
  float chance =
      std::min(90.0f, factor * AsFloat(std::max(attributes ? attributes->Distance() : 0, 10)));
  if (bonusHitChance > 0) chance += bonusHitChance;
  return chance;
}

// Returns the amount asked for, not the health difference, and 0 when the target is dead or
// missing its stats. Self-healing neither counts as an action nor affects the healer's standing.
int32_t PlayerCombatModule::Heal(engine::GameObject* healer, int32_t heal) {
  SERVER_ONLY_OR(0);
  auto* stats = GetComponent<PlayerStatsModule>();
  if (!stats || !stats->Alive.Value() || stats->Health.Value() <= 0) return 0;
  stats->UpdateHealth(healer, stats->Health.Value() + heal);
  Rpc<&PlayerCombatModule::RpcShowHealingText>(heal, false);
  if (healer && healer != &gameObject())
    if (auto* healerCombat = healer->GetComponent<PlayerCombatModule>())
      healerCombat->lastHealingTime_ = Now();
  auto* standing = GetComponent<IPlayerStanding>();
  // Healing another player who bears any skull draws the healer in with a white skull.
  if (healer && healer != &gameObject() && healer->tag() == kPlayerTag && standing &&
      standing->CurrentSkull() != SkullStatus::NoSkull)
    if (auto* healerStanding = healer->GetComponent<IPlayerStanding>())
      healerStanding->EnterWhiteSkull();
  return heal;
}

void PlayerCombatModule::RpcShowHealingText(int32_t healedAmount, bool critical) {
  auto* player = GetComponent<PlayerModule>();
  if (!player) return;
  std::string text = "+" + std::to_string(healedAmount);
  if (critical) text += "\n<size=3><color=orange>critical_hit!</color></size>";
  player->ShowTextEffect(text, engine::Color{0, 1, 0, 1});
}

void PlayerCombatModule::UpdateLastDamageDealtTime() {
  SERVER_ONLY();
  lastDamageDealtTime_ = Now();
}

bool PlayerCombatModule::HasActionInLastTwoMinutes() const {
  return Now() - std::max(lastDamageDealtTime_, lastHealingTime_) < kActionWindow;
}

void PlayerCombatModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerCombatModule>& calls) {
  calls.Command<&PlayerCombatModule::CmdSetMainTarget>("CmdSetMainTarget");
  calls.Command<&PlayerCombatModule::CmdRemoveMainTarget>("CmdRemoveMainTarget");
  calls.Command<&PlayerCombatModule::CmdRemoveTargetAndCancelAttack>(
      "CmdRemoveTargetAndCancelAttack");
  calls.Command<&PlayerCombatModule::CmdSetCombatMode>("CmdSetCombatMode");
  calls.Rpc<&PlayerCombatModule::RpcShowHealingText>("RpcShowHealingText");
}

}  // namespace game
