#pragma once
#include <map>

#include "engine/net/NetId.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/RateBudget.h"
#include "engine/net/SyncDictionary.h"
#include "engine/net/SyncVar.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IPlayerClassFollower.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

class PlayerAbility;

struct PlayerAbilityData {
  const game::PlayerAbility* PlayerAbility = nullptr;
  float CooldownTime = 0;  // seconds left
};

// The abilities a character knows and their cooldowns, the use road from the client's request
// to the server's checks, the repeated default attack, and the observer calls that animate the
// caster and play cast and impact effects. The server decides everything; the client only asks.
class PlayerAbilityModule final : public engine::net::NetworkBehaviour,
                                  public IPlayerClassFollower,
                                  public IAbilityEffects {
 public:
  // Uses one connection may ask for per second, and at once; more are dropped unanswered.
  static constexpr float useRequestsPerSecond = 8;
  static constexpr float useRequestBurst = 8;
  // A request the server has not answered with a cooldown is asked again after this long.
  static constexpr double requestRetry = 0.5;

  // Local on each side: the server's for every player, the client's for its own.
  std::map<AbilityIdentifier, PlayerAbilityData> PlayerAbilities;
  engine::net::SyncDictionary<AbilityIdentifier, AbilityState> AbilityStates{this};
  engine::net::SyncVar<bool> AutoAttackEnabled{this};

  // Server adds the Ready state too; both sides add the definition's entry.
  void AddAbility(AbilityIdentifier id);
  void ClearAbilities();  // server
  // A new class replaces the known abilities by its own, all ready (server).
  void SetPlayerClass(const PlayerClass* playerClass) override;

  // Client: the hotbar's press; asks the server once unless the client-side checks fail.
  void UseAbility(AbilityIdentifier id);
  void UseAbilityOnServer(AbilityIdentifier id);
  void CancelAutoAttackOnServer();
  AbilityState StateOf(AbilityIdentifier id) const;

  void PlayCastAbilityEffects(engine::GameObject* target, AbilityIdentifier ability) override;
  void PlayImpactAbilityEffects(engine::GameObject* attacker, AbilityIdentifier ability,
                                int32_t damage, bool critical, bool armorBlock) override;

  // Network surface: commands from the owner only.
  void CmdUseAbility(AbilityIdentifier id);
  void CmdStartAutoAttack();
  void CmdCancelAutoAttack();
  void RpcAnimate(AnimationType animation);
  void RpcPlayCastAbilityEffects(engine::net::NetId target, AbilityIdentifier id);
  void RpcPlayImpactAbilityEffects(engine::net::NetId attacker, AbilityIdentifier id,
                                   int32_t damage, bool critical, bool armorBlock);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerAbilityModule>& calls);

 protected:
  void Awake() override;
  void Update() override;
  void OnStartLocalPlayer() override;

 private:
  engine::GameObject* MainTarget() const;
  engine::GameObject* ResolveTarget(const game::PlayerAbility& ability) const;
  engine::GameObject* ClosestTarget() const;
  void RefuseOnClient(const char* key);
  void AutoAttack(const game::PlayerAbility& ability);
  void RequestUse(AbilityIdentifier id);
  void MirrorState(engine::net::SyncOperation op, AbilityIdentifier id, AbilityState state);
  void TrainAttribute(const game::PlayerAbility& ability, engine::GameObject* target);
  double Now() const;

  engine::net::RateBudget useBudget_;
  std::map<AbilityIdentifier, double> requestedAt_;  // client: uses asked and not yet answered
};

}  // namespace game
