#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/IConditionTarget.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

class MonsterModule;

// The fighting side of a monster: its current target, the damage and healing it takes, and the
// damage and healing of its abilities from its own setup rows. Every observer sees the target.
class MonsterCombatModule final : public engine::net::NetworkBehaviour, public IDamageable {
 public:
  // Change bit 1: the target's net id, 0 for none.
  engine::net::SyncVar<engine::net::NetId> CurrentTarget{this};

  // Server: the target object (a handle, so one that is destroyed reads as none).
  engine::GameObject* Target() const { return target_.Get(); }
  void SetTarget(engine::GameObject* target);
  void ClearTarget() { SetTarget(nullptr); }

  TakenHit TakeDamage(engine::GameObject* attacker, int32_t damage, bool ignoreDefense,
                      bool ignoreArmor) override;
  // Heals the full amount asked (health still caps); never critical.
  int32_t Heal(engine::GameObject* healer, int32_t heal) override;

  // Server: from the first setup row of the monster with that ability; 0 without one.
  int32_t CalculateDamage(AbilityIdentifier ability);
  int32_t CalculateHealing(AbilityIdentifier ability);
  int32_t GetDefenseReduction(int32_t defense);
  int32_t GetArmorReduction(int32_t armor);

  // Every observer shows the healing.
  void RpcShowHealingText(int32_t healedAmount, bool critical);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<MonsterCombatModule>& calls);

  // Client: the last healing text shown.
  std::string lastHealingText;

 protected:
  // Only the server steers monsters: a client's copy has no navigator.
  void OnStartClient() override;

 private:
  MonsterModule* Monster() const;

  engine::Ref<engine::GameObject> target_;
};

}  // namespace game
