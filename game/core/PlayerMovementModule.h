#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/IMovementControl.h"
#include "game/core/INavigator.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/PlayerContext.h"

namespace engine {
class Collider2D;
}
namespace engine::physics {
class Rigidbody2D;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
class NetworkTransform;
}  // namespace engine::net

namespace game {

class IPlayerSpeed;
class PlayerStatsModule;
class PlayerMapModule;
class PlayerMovementValidatorModule;

// The owning client's movement of its character, and the server's teleports. The client moves
// and reports; the server checks each report (PlayerMovementValidatorModule) and alone moves the
// character to another place.
class PlayerMovementModule final : public engine::net::NetworkBehaviour,
                                   public IPlayerMovement,
                                   public IMovementControl,
                                   public IMovementGate {
 public:
  static constexpr float ghostModeMinDuration = 1.5f;
  static constexpr float ghostModeDistance = 1.5f;
  // A wait for the server that never ends would leave the character frozen (real seconds).
  static constexpr double kLocationWaitTimeout = 5.0;
  static constexpr double kSceneWaitTimeout = 15.0;
  static constexpr double kLocationSettleTime = 0.3;
  static constexpr double followTargetUpdateInterval = 0.5;

  game::Direction Direction = game::Direction::Bottom;
  bool IsMovementStopped = false;
  bool WaitingLocationChange = false;
  bool WaitingSceneChange = false;
  bool IsMoving = false;

  bool CanMove() const override;
  bool ghostModeActive() const { return ghostModeActive_; }

  // Owning client.
  void SetMoveInput(engine::Vector2 input);
  void StopMovements() override;
  void ResumeMovements() override;
  game::Direction Facing() const override { return Direction; }
  void StartWaitingLocationChange();
  void StartWaitingSceneChange();
  void FinishWaitingLocationChange();
  void FinishWaitingSceneChange();

  // Server: puts the character there for everyone at once and clears its record of violations.
  void ChangePosition(engine::Vector2 position);
  // Server: to the scene object of that name; nothing when there is none.
  void TeleportToSpot(const std::string& spotName) override;
  // Server: only onto a map (a collider of the layer "MapConfiner").
  void TeleportToPosition(engine::Vector2 position);
  // Server: the character's facing after a server decision, for every observer.
  void SetDirection(game::Direction direction);

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerMovementModule>& calls);

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void HoldWhereTheOwnerPutIt();
  void TargetChangePosition(engine::Vector2 position);
  void TargetSetDirection(game::Direction direction);
  void SetGhostMode(bool active);
  void MoveTo(engine::Vector2 position, const std::string& scene);
  void FollowTarget();
  float CurrentSpeed() const;
  // The path follower of the owning client; a server has none.
  INavigator* Navigator() const { return GetComponent<INavigator>(); }

  engine::Vector2 moveInputNormalized_;
  engine::Vector2 lastMovePosition_;
  bool ghostModeActive_ = false;
  double ghostModeStartTime_ = 0;
  engine::Vector2 ghostModeStartPosition_;
  double locationWaitEnds_ = 0;  // real time
  double sceneWaitEnds_ = 0;
  double lastFollowTargetUpdateTime_ = -followTargetUpdateInterval;

  engine::physics::Rigidbody2D* body_ = nullptr;  // siblings, taken in Awake
  engine::Collider2D* collider_ = nullptr;
  engine::net::NetworkTransform* sync_ = nullptr;
  const IPlayerSpeed* speed_ = nullptr;
  const PlayerStatsModule* stats_ = nullptr;
  PlayerMapModule* map_ = nullptr;
  PlayerMovementValidatorModule* validator_ = nullptr;
};

}  // namespace game
