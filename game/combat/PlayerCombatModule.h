#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/NetId.h"
#include "engine/net/SyncVar.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IConditionTarget.h"
#include "game/core/IProtectionZoneGuest.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

// Targets, combat mode and logout block of a player character. Every observer receives its
// synchronised state.
class PlayerCombatModule final : public engine::net::NetworkBehaviour,
                                 public PlayerRecordPart,
                                 public IProtectionZoneGuest,
                                 public IPlayerCombatState,
                                 public IDamageable,
                                 public IAbilityAttacker {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  static constexpr const char* kDefaultRespawnSpot = "default_respawn_spot";

  // Change bit 1. While set, a disconnect leaves the character in the world.
  engine::net::SyncVar<bool> IsLogoutBlocked{this, &PlayerCombatModule::OnIsLogoutBlocked};

  // Not synchronised: the scene object where the character comes back to life, empty for the
  // default spot. The save reads it as it is.
  std::string RespawnSpot;

  // Change bits 2 and 3: the targets' net ids, 0 for none. The server fills them from the
  // handles below each frame; a client resolves them into its own handles.
  engine::net::SyncVar<engine::net::NetId> MainTargetId{this, &PlayerCombatModule::OnMainTargetId};
  engine::net::SyncVar<engine::net::NetId> SecondaryTargetId{
      this, &PlayerCombatModule::OnSecondaryTargetId};

  // What the player attacks, and the ground item or character it would act on. Handles, so a
  // target that dies or leaves reads as none. The server decides them; clients mirror them.
  engine::Ref<engine::GameObject> MainTarget;
  engine::Ref<engine::GameObject> SecondaryTarget;

  std::string GetRespawnSpot() const override;
  engine::GameObject* CurrentMainTarget() const override { return MainTarget.Get(); }
  // Server: respawn totems and teleport dialogs, and the login.
  void SetRespawnSpot(const std::string& spotName);

  // Change bit 4: the attack and defence factors of its hits.
  engine::net::SyncVar<game::CombatMode> CombatMode{this, game::CombatMode::Balanced};

  // Set by the protection zones while the character stands in at least one (kept the last of
  // the synchronised fields).
  engine::net::SyncVar<bool> IsOnProtectionZone{this};
  void SetOnProtectionZone(bool inside) override;

  // Server: only a connected player who fights players (PvP on or a skull) is blocked; the
  // block never shortens, and runs out by itself.
  void SetLogoutBlock(float seconds) override;
  void RemoveLogoutBlock() override;
  float LogoutBlockTime() const { return logoutBlockTime_; }

  // Damage, defence, dodge and healing, all on the server; elsewhere each logs the server-only
  // warning and gives nothing.
  static constexpr float meleeDamageMultiplier = 0.085f;
  static constexpr float magicDamageMultiplier = 0.085f;
  static constexpr float distanceDamageMultiplier = 0.09f;
  static constexpr float shieldingChargesInterval = 1.0f;
  static float AttackFactor(game::CombatMode mode);
  static float DefenseFactor(game::CombatMode mode);

  // One hit on this player; magic, over-time and reflected hits ignore both defence and armour.
  TakenHit TakeDamage(engine::GameObject* attacker, int32_t damage, bool ignoreDefense,
                      bool ignoreArmor) override;
  int32_t Heal(engine::GameObject* healer, int32_t heal) override;
  bool TryDodge();
  int32_t GetDefenseReduction(int32_t shielding, int32_t defense);
  // This player's attack with an ability of that power.
  int32_t CalculateMeleeDamage(int32_t abilityPower) override;
  int32_t CalculateDistanceDamage(int32_t abilityPower) override;
  int32_t CalculateMagicDamage(int32_t abilityPower) override;
  int32_t CalculateHealing(int32_t abilityPower) override;
  // Percent; both sides.
  float GetDistanceHitChance(int32_t distanceFromTarget, float bonusHitChance) const override;
  void UpdateLastDamageDealtTime();
  bool HasActionInLastTwoMinutes() const;
  int32_t ShieldCharges() const { return shieldCharges_; }

  // Network surface. Commands come from the owner; the server takes as main target only a
  // spawned object the sender sees, on the same map, targetable and not itself, and no dead
  // creature but a dead player (whom a party member may raise).
  void CmdSetMainTarget(engine::net::NetId target);
  void CmdRemoveMainTarget();
  void CmdRemoveTargetAndCancelAttack();
  void CmdSetCombatMode(game::CombatMode mode);
  // Local player's client: the next living, visible creature around by distance (players
  // outside the own party while PvP is on, else monsters) becomes the main target.
  void SelectNextTarget();
  void SelectAndAttackNextTarget();
  // Local player's client: a monster clicked becomes the main target; a player clicked is
  // selected, with PvP on also attacked unless in the own party.
  void OnCharacterClicked(engine::GameObject& clicked);
  // The candidates of SelectNextTarget, the closest first.
  std::vector<engine::GameObject*> TargetCandidates() const;

  // Every observer shows the healing.
  void RpcShowHealingText(int32_t healedAmount, bool critical);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerCombatModule>& calls);

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Blocking the protection-zone entrance on clients comes with the protection zones.
  void OnIsLogoutBlocked(bool oldValue, bool newValue);
  void OnMainTargetId(engine::net::NetId oldValue, engine::net::NetId newValue);
  void OnSecondaryTargetId(engine::net::NetId oldValue, engine::net::NetId newValue);
  engine::GameObject* ResolveOnClient(engine::net::NetId id) const;
  void MirrorTargetsOnServer();
  void ResolvePendingTargets();

  engine::GameObject* AcceptableMainTarget(engine::net::NetId target) const;
  int32_t AttackDamage(int32_t abilityPower, int32_t skill, float multiplier);
  double Now() const;
  int32_t Range(int32_t min, int32_t max);
  void ShowEffect(EffectIdentifier effect);
  void RefillShieldCharges();

  float logoutBlockTime_ = 0;
  int32_t targetRotation_ = -1;
  int32_t shieldCharges_ = 2;
  double lastShieldingChargesUpdate_ = 0;
  double lastDamageDealtTime_ = -1e9;
  double lastHealingTime_ = -1e9;
};

}  // namespace game
