#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/IConditionTarget.h"
#include "game/core/ILivingCreature.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

struct Monster;
class ConditionModule;
class INavigator;

// The heart of a monster object: which monster it is, champion or not, its health and life, and
// the death road (experience, loot on the ground, the body removed after a while). Every
// observer receives its state.
class MonsterModule final : public engine::net::NetworkBehaviour, public ILivingCreature {
 public:
  static constexpr float PartyShareMaxDistance = 20.0f;

  // The template lying on the ground for each loot line.
  std::string groundItemPrefab = "GroundItem";

  // Change bits 1, 2, 4, 8.
  engine::net::SyncVar<MonsterIdentifier> MonsterId{this};
  engine::net::SyncVar<int32_t> Health{this, &MonsterModule::OnHealth};
  engine::net::SyncVar<bool> Alive{this, &MonsterModule::OnAlive};
  engine::net::SyncVar<bool> IsChampion{this};

  // Server: sets the monster up where the spawn factory placed it. Draws the champion variant,
  // then starts at full health.
  void Initialize(MonsterIdentifier monsterId, engine::Vector2 position);

  // Server. Health stays within 0..MaxHealth; reaching 0 runs the death road once.
  void UpdateHealth(int32_t value, engine::GameObject* attacker);
  void AddToHealth(int32_t value);
  void SubtractFromHealth(int32_t value, engine::GameObject* attacker);
  void Death(engine::GameObject* killer);

  // Champion bonuses to health, defence and armour truncate; to speed and experience they round
  // half to even.
  int32_t MaxHealth() const;
  int32_t Defense() const;
  int32_t Armor() const;
  int32_t Speed() const;
  float HealthPercent() const;
  int32_t KillExperience() const;
  const game::Monster* Monster() const { return monster_; }
  engine::Vector2 SpawnPosition() const { return spawnPosition_; }
  bool IsAlive() const override { return Alive.Value(); }

  static float CalculateExpBonus(int32_t totalMembers);
  static int32_t CalculateSharedExperience(float baseExp, int32_t membersCount);
  // Whether a loot line drops for that draw in 0..100; the rate already carries every bonus.
  static float DropRate(float baseRate, bool goldCoin, float multiplier, float championModifier,
                        int32_t luckPower);

  // Network surface: the server's calls to every observer.
  void RpcAnimateAttack();
  void RpcPlayCastAbilityEffects(engine::net::NetId target, AbilityIdentifier ability);
  void RpcPlayDamageAbilityEffects(engine::net::NetId attacker, AbilityIdentifier ability,
                                   int32_t damage, bool critical, bool armorBlock);
  void RpcShowTextEffect(const std::string& key, engine::Color colour);
  void RpcShowEffect(EffectIdentifier effect);
  void RpcPlayConditionEffects(engine::net::NetId caster, ConditionIdentifier condition,
                               int32_t damage, bool critical);
  void RpcSetSkinColor(engine::Color colour);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<MonsterModule>& calls);

  // Client: what the observers were last told to show, for the monster's look.
  EffectIdentifier lastShownEffect = EffectIdentifier::None;
  engine::Color skinColor{1, 1, 1, 1};
  int32_t attackAnimations = 0;
  int32_t bloodPools = 0;

 protected:
  void Awake() override;
  void OnStartClient() override;

 private:
  void OnHealth(int32_t oldValue, int32_t newValue);
  void OnAlive(bool oldValue, bool newValue);
  void ShareExperience(engine::GameObject& killer, int32_t experience);
  void DropLoot(engine::GameObject& killer);
  void DestroyMonster();
  void BloodPool(bool big);
  int32_t WithChampion(int32_t value) const;

  const game::Monster* monster_ = nullptr;
  mutable ConditionModule* conditions_ = nullptr;
  engine::Vector2 spawnPosition_{};
  bool deathRun_ = false;
  double lastBloodPoolTime_ = -1e9;
};

}  // namespace game
