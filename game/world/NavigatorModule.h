#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/INavigator.h"
#include "game/core/Identifiers.h"
#include "game/world/PathSearch.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace game {

class BeaconModule;

// Finds a path through a beacon's cloud on a worker task and walks its character along it.
class NavigatorModule final : public engine::Component, public INavigator {
 public:
  // A search that never answers is given up after this long (seconds).
  static constexpr float kFindPathTimeout = 30;

  engine::Vector2 target;            // the zero vector: none
  engine::Ref<BeaconModule> beacon;  // the one on this object when none is set
  float speed = 2;
  float stopDistance = 0.32f;
  game::MovementType movementType = game::MovementType::Transform;
  bool manualControl = false;  // searches only when sent somewhere, not every second
  bool priorityPath = false;
  std::vector<engine::Vector2> foundPath;
  int32_t currentPointIndex = 0;
  float findPathTimeout = 0;
  PathSearchLimits searchLimits;

  void Navigate(engine::Vector2 targetPoint, float newSpeed, bool priority) override;
  void Navigate(engine::Vector2 targetPoint, float newSpeed, bool priority, BeaconModule* with);
  void Stop() override;
  void Pause() override;
  void Resume(float newSpeed) override;
  bool HasPath() const override { return !foundPath.empty(); }
  // A priority walk whose path is still being searched counts: following a target in the
  // meantime would replace it.
  bool HasPriorityPath() const override {
    return priorityPath && (!foundPath.empty() || findPathTimeout > 0);
  }
  float StopDistance() const override { return stopDistance; }

  void UpdatePath();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 Position() const;
  void SetVelocity(engine::Vector2 velocity);
  void ApplyPath(uint64_t generation, engine::Vector2 searched, std::vector<engine::Vector2> path);
  void StepTransform(float deltaTime);
  void StepPhysics(float deltaTime);

  engine::physics::Rigidbody2D* body_ = nullptr;  // siblings, taken in Awake
  const IMovementGate* movement_ = nullptr;
  // Bumped by Stop: a search begun before it hands back nothing.
  uint64_t generation_ = 0;
};

}  // namespace game
