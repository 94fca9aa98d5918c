#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/SyncDictionary.h"
#include "engine/net/SyncVar.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IConditionTarget.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace engine {
class GameObject;
}

namespace game {

class Condition;

// One active condition of a creature.
struct ConditionInfo {
  const game::Condition* Condition = nullptr;  // the definition
  float IntervalTime = 0;                      // seconds to the next activation
  float ConditionTime = 0;                     // seconds to the end
  int32_t DamageTaken = 0;                     // the hit or heal that applied it; 0 without one
  engine::Ref<engine::GameObject> Caster;      // none on clients
};

// The timed states of a creature (player, monster, pet) and the sums of their boosts, which the
// combat, attribute and speed rules read. Every observer receives them.
class ConditionModule final : public engine::net::NetworkBehaviour,
                              public IConditionTarget,
                              public IConditionReceiver,
                              public IPlayerConditions {
 public:
  static constexpr float startIntervalTime = 1.0f;

  // Its keys are exactly the active conditions.
  engine::net::SyncDictionary<ConditionIdentifier, ConditionState> conditionStates{this};

  // Change bits in declaration order: SpeedBoost 1 ... StaminaBoost 256.
  engine::net::SyncVar<int32_t> SpeedBoost{this};  // speed units
  engine::net::SyncVar<float> DamageBoost{this};   // percent
  engine::net::SyncVar<float> DefenseBoost{this};  // percent
  engine::net::SyncVar<bool> Paralyzed{this};
  engine::net::SyncVar<int32_t> ManaBoost{this};  // percent
  engine::net::SyncVar<bool> Invisible{this, &ConditionModule::OnInvisible};
  engine::net::SyncVar<int32_t> HealthBoost{this};      // percent
  engine::net::SyncVar<float> SlowSpeedModifier{this};  // percent
  engine::net::SyncVar<float> StaminaBoost{this};       // percent

  // Server only, never synchronised.
  bool LoginProtected = false;
  bool Protected = false;
  float ExperienceBoost = 0;  // a factor on experience gains when above 0

  // At most one entry per identifier; kept on both sides.
  std::map<ConditionIdentifier, ConditionInfo> Conditions;

  // Server. Applying an active condition again replaces it: duration, caster and amount restart
  // and its boosts never stack.
  void AddCondition(const Condition& condition, engine::GameObject* caster,
                    int32_t damageTaken) override;
  // Server. Nothing when the condition is not active.
  void RemoveCondition(ConditionIdentifier conditionId);

  // Server: the protections after login and after a respawn or revive. The definitions come
  // from the content registry; without one nothing changes and the error is logged.
  void StartLoginProtection(const Condition* loginProtection);
  void StartProtection() override;
  void StartProtection(const Condition* protection);
  float ExperienceBoostFactor() const override { return ExperienceBoost; }

  // Client: mirrors a condition the server added, without caster.
  void AddCondition(ConditionIdentifier conditionId);

  // Server: a game master's own invisibility, which no condition ends.
  void SetGameMasterInvisible(bool invisible);

  // What the condition kinds change (server).
  void AddBoost(ConditionBoost boost, float amount) override;
  void SetParalyzed(bool paralyzed) override { Paralyzed = paralyzed; }
  void SetInvisible(bool invisible) override;
  void SetProtected(bool value) override { Protected = value; }
  void SetLoginProtected(bool value) override { LoginProtected = value; }
  void PlayConditionEffects(engine::GameObject* caster, ConditionIdentifier condition,
                            int32_t amount, bool critical) override;
  void SetTint(engine::Color) override {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The overhead display and minimap point follow invisibility on clients once those exist.
  void OnInvisible(bool oldValue, bool newValue);

  void UpdateOnServer(float deltaTime);
  void UpdateOnClient(float deltaTime);
  bool OwnerDead() const;
  // The client mirror follows the synchronised states.
  void OnStateChanged(engine::net::SyncOperation operation, ConditionIdentifier id,
                      ConditionState newState);
  const Condition* Definition(ConditionIdentifier id) const;

  bool gameMasterInvisible_ = false;
  std::vector<ConditionIdentifier> activeIds_;  // reused each frame
};

}  // namespace game
