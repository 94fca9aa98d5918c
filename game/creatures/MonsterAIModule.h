#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class ConditionModule;
class INavigator;
class MonsterAbilityModule;
class MonsterCombatModule;
class MonsterModule;

// What a monster does on the server: tries its abilities on the target, chases it, wanders in
// short random steps when it has none, and is pulled home when it strays too far.
class MonsterAIModule final : public engine::Component {
 public:
  static constexpr float randomWalkInterval = 2.5f;
  static constexpr float randomWalkDistance = 1.5f;
  static constexpr float leashInterval = 1.0f;

  // Layers that block steering, and the length of the feeler cast ahead.
  int32_t obstacleMask = 0;
  float raycastDistance = 0.6f;

  float abilityUseInterval = 1.0f;
  // The zero vector means none.
  engine::Vector2 CurrentDestination{};

  bool CanMove() const;
  // The ability pass, as the update runs it.
  void UseAbilities();
  // One physics step of steering.
  void Steer();
  void Leash();

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void MoveToDirection(engine::Vector2 point);

  bool server_ = false;
  // Parts of the same object, found once: the per-step rules run for every monster.
  MonsterModule* monster_ = nullptr;
  MonsterCombatModule* combat_ = nullptr;
  MonsterAbilityModule* abilities_ = nullptr;
  ConditionModule* conditions_ = nullptr;
  INavigator* navigator_ = nullptr;
  engine::physics::Rigidbody2D* body_ = nullptr;
  double lastAbilityUseTime_ = -1e9;
  double randomWalkTime_ = 0;
  double lastLeashTime_ = 0;
};

}  // namespace game
