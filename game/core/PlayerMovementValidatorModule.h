#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/MoveBudget.h"

namespace engine::net {
class NetworkTransform;
}

namespace game {

class IPlayerSpeed;
class PlayerStatsModule;

// The server's check of every move the owning client reports, made before the move is applied
// or shown to anyone: a move through a wall, or longer than the speed allows by the time it
// claims, is refused and its client put back where the character last stood by right. Five
// refusals close together pull the character back for everyone and tell the server log.
class PlayerMovementValidatorModule final : public engine::Component {
 public:
  static constexpr int32_t maxViolationsBeforePenalty = 5;
  // A violation is forgotten after this long without another (server seconds).
  static constexpr double kViolationMemory = 5.0;
  // One server log line per character at most this often (server seconds): a cheater must not
  // flood the webhook; the pull-backs go on meanwhile.
  static constexpr double kLogInterval = 30.0;
  // Where a character that cannot move may still be nudged (units).
  static constexpr float kStandStill = 0.05f;

  // The physics layers that count as walls; none set means the layer "FullCollision".
  int32_t wallLayerMask = 0;

  int32_t violationCount() const { return violationCount_; }
  engine::Vector2 lastValidPosition() const { return lastValidPosition_; }

  // After a granted teleport: nothing held against the character, which stands by right where
  // it stands now.
  void ResetViolations();

  // The transform's hook; true lets the move through.
  bool ValidateMove(engine::Vector2 from, engine::Vector2 to, double sentAt);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  float UnitsPerSecond() const;
  bool CrossesWall(engine::Vector2 from, engine::Vector2 to) const;
  void Violation(float distance, float limit, double rtt, double now);
  void PostInvalidMovement(float distance, float limit, double rtt, double now);

  engine::Ref<engine::net::NetworkTransform> sync_;  // holds the hook into this
  const IPlayerSpeed* speed_ = nullptr;
  const PlayerStatsModule* stats_ = nullptr;
  int32_t violationCount_ = 0;
  double lastViolationTime_ = 0;
  double nextLogTime_ = 0;
  engine::Vector2 lastValidPosition_;
  MoveBudget budget_;
};

}  // namespace game
