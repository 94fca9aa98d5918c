#include "game/core/PlayerMovementModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSettings.h"
#include "game/core/GameUtilities.h"
#include "game/core/IClientPreferences.h"
#include "game/core/IPlayerSpeed.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementValidatorModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace game {

void PlayerMovementModule::RegisterRemoteCalls(
    engine::net::RemoteCalls<PlayerMovementModule>& calls) {
  calls.Target<&PlayerMovementModule::TargetChangePosition>("TargetChangePosition");
  calls.Rpc<&PlayerMovementModule::TargetSetDirection>("TargetSetDirection");
}

void PlayerMovementModule::Awake() {
  body_ = GetComponent<engine::physics::Rigidbody2D>();
  collider_ = GetComponent<engine::Collider2D>();
  sync_ = GetComponent<engine::net::NetworkTransform>();
  speed_ = GetComponent<IPlayerSpeed>();
  stats_ = GetComponent<PlayerStatsModule>();
  map_ = GetComponent<PlayerMapModule>();
  validator_ = GetComponent<PlayerMovementValidatorModule>();
  lastMovePosition_ = transform().position();
}

bool PlayerMovementModule::CanMove() const {
  const bool alive = !stats_ || stats_->Alive.Value();
  const bool paralysed = speed_ && speed_->Speed() <= 0;
  return !WaitingLocationChange && !WaitingSceneChange && !IsMovementStopped && !paralysed && alive;
}

float PlayerMovementModule::CurrentSpeed() const {
  return speed_ ? speed_->Speed() : static_cast<float>(GameSettings::PlayerBaseSpeed);
}

void PlayerMovementModule::SetMoveInput(engine::Vector2 input) {
  CLIENT_ONLY();
  if (!CanMove()) return;
  const float length = input.Magnitude();
  const bool starting = length > 0 && moveInputNormalized_.SqrMagnitude() == 0;
  moveInputNormalized_ = length > 0 ? input / length : engine::Vector2{};
  // A walk by the keys ends any path when it begins; stopping the navigator again at every
  // step of a held key would zero the velocity the keys give.
  if (starting)
    if (INavigator* navigator = Navigator()) navigator->Stop();
}

void PlayerMovementModule::StopMovements() {
  CLIENT_ONLY();
  IsMoving = false;
  IsMovementStopped = true;
  moveInputNormalized_ = {};
  if (body_) body_->SetVelocity({});
  if (INavigator* navigator = Navigator()) navigator->Pause();
}

void PlayerMovementModule::ResumeMovements() {
  CLIENT_ONLY();
  IsMovementStopped = false;
  if (INavigator* navigator = Navigator()) navigator->Resume(CurrentSpeed());
}

void PlayerMovementModule::StartWaitingLocationChange() {
  CLIENT_ONLY();
  IsMoving = false;
  WaitingLocationChange = true;
  locationWaitEnds_ = engine().time().unscaledTime + kLocationWaitTimeout;
  if (body_) body_->SetVelocity({});
  if (INavigator* navigator = Navigator()) navigator->Stop();
}

void PlayerMovementModule::StartWaitingSceneChange() {
  CLIENT_ONLY();
  IsMoving = false;
  WaitingSceneChange = true;
  sceneWaitEnds_ = engine().time().unscaledTime + kSceneWaitTimeout;
  if (body_) body_->SetVelocity({});
  if (INavigator* navigator = Navigator()) navigator->Stop();
}

void PlayerMovementModule::FinishWaitingLocationChange() {
  CLIENT_ONLY();
  WaitingLocationChange = false;
}

void PlayerMovementModule::FinishWaitingSceneChange() {
  CLIENT_ONLY();
  WaitingSceneChange = false;
}

void PlayerMovementModule::FixedUpdate() {
  HoldWhereTheOwnerPutIt();
  if (!isClient()) return;
  const float step = engine().time().fixedDeltaTime;
  const bool canMove = CanMove();
  const INavigator* navigator = Navigator();
  // Other players' characters are moved by their synchronisation; only the facing and whether
  // they walk are read here, for their drawing. A path being walked drives the body itself.
  if (isLocalPlayer() && !(navigator && navigator->HasPath())) {
    const engine::Vector2 velocity =
        canMove ? moveInputNormalized_ * (step * CurrentSpeed()) : engine::Vector2{};
    if (body_) {
      // A character stunned or killed mid-step stops where it stands: the body would otherwise
      // glide on at its last velocity, each step refused by the server and put back.
      body_->SetVelocity(velocity);
    } else if (velocity.SqrMagnitude() > 0) {
      // No body to carry it: the step is made here.
      const engine::Vector3 at = transform().position();
      transform().SetPosition({at.x + velocity.x * step, at.y + velocity.y * step, at.z});
    }
  }
  if (!canMove) return;
  const engine::Vector2 position = transform().position();
  IsMoving = engine::Vector2::Distance(position, lastMovePosition_) >= 0.001f;
  if (IsMoving) {
    Direction = GameUtilities::FindTargetDirection(lastMovePosition_, position);
    lastMovePosition_ = position;
  }
}

void PlayerMovementModule::Update() {
  const double now = engine().time().unscaledTime;
  if (isClient() && !isServer()) {
    if (WaitingLocationChange && now >= locationWaitEnds_) WaitingLocationChange = false;
    if (WaitingSceneChange && now >= sceneWaitEnds_) WaitingSceneChange = false;
  }
  if (isLocalPlayer() && CanMove()) FollowTarget();
  if (ghostModeActive_ && engine().time().time - ghostModeStartTime_ >= ghostModeMinDuration &&
      engine::Vector2::Distance(transform().position(), ghostModeStartPosition_) >=
          ghostModeDistance)
    SetGhostMode(false);
}

void PlayerMovementModule::LateUpdate() { HoldWhereTheOwnerPutIt(); }

// The owning client moves its character and the server checks the moves; the server's own
// physics must not move it too. A monster walking into it, or what is left of that push, would
// carry the server's copy where the owner never stood: saved there, and the owner's next honest
// step measured from there as a jump. Before each step (no push carried over) and after the
// frame's steps (no push kept), it goes back where the synchronisation put it.
void PlayerMovementModule::HoldWhereTheOwnerPutIt() {
  if (!isServer() || isLocalPlayer() || !sync_ || !body_) return;
  if (body_->velocity().SqrMagnitude() > 0) body_->SetVelocity({});
  const engine::Vector2 placed = sync_->placed();
  const engine::Vector3 at = transform().position();
  if (at.x != placed.x || at.y != placed.y) transform().SetPosition({placed.x, placed.y, at.z});
}

// Walks after the main target, a fresh path every half second. A path the player chose (a tap)
// and the keys come first: held keys would end each path as it starts.
void PlayerMovementModule::FollowTarget() {
  INavigator* navigator = Navigator();
  if (!navigator || navigator->HasPriorityPath() || moveInputNormalized_.SqrMagnitude() > 0) return;
  const auto* preferences = engine().FindSingleton<IClientPreferences>();
  if (preferences && !preferences->FollowTargetEnabled()) return;
  const double now = engine().time().time;
  if (now - lastFollowTargetUpdateTime_ < followTargetUpdateInterval) return;
  const auto* combat = GetComponent<IPlayerCombatState>();
  const engine::GameObject* target = combat ? combat->CurrentMainTarget() : nullptr;
  if (!target) return;
  lastFollowTargetUpdateTime_ = now;
  navigator->Navigate(target->transform().position(), CurrentSpeed(), false);
}

void PlayerMovementModule::SetGhostMode(bool active) {
  ghostModeActive_ = active;
  if (active) {
    ghostModeStartTime_ = engine().time().time;
    ghostModeStartPosition_ = transform().position();
  }
  if (!collider_) return;
  const auto& layers = engine::physics::PhysicsWorld::Of(engine()).layers();
  for (const char* name : {"Player", "Monster"})
    if (const int layer = layers.NameToLayer(name); layer >= 0)
      collider_->SetIgnoreLayer(layer, active);
}

void PlayerMovementModule::ChangePosition(engine::Vector2 position) {
  SERVER_ONLY();
  if (sync_) {
    sync_->ServerTeleport(position);
  } else {
    const engine::Vector3 at = transform().position();
    transform().SetPosition({position.x, position.y, at.z});
  }
  SetGhostMode(true);
  if (validator_) validator_->ResetViolations();
  if (connectionToClient()) Target<&PlayerMovementModule::TargetChangePosition>(position);
}

void PlayerMovementModule::MoveTo(engine::Vector2 position, const std::string& scene) {
  ChangePosition(position);
  if (scene.empty()) return;
  gameObject().SetScene(scene);
  if (map_) map_->SetCurrentScene(scene);
}

void PlayerMovementModule::TeleportToSpot(const std::string& spotName) {
  SERVER_ONLY();
  engine::GameObject* spot = engine().Find(spotName);
  if (!spot) return;
  MoveTo(spot->transform().position(), spot->scene());
}

void PlayerMovementModule::TeleportToPosition(engine::Vector2 position) {
  SERVER_ONLY();
  const int confiners =
      engine::physics::PhysicsWorld::Of(engine()).layers().NameToLayer("MapConfiner");
  if (confiners < 0) return;
  engine::Collider2D* confiner =
      engine::physics::Physics2D::OverlapPoint(engine(), position, 1 << confiners);
  if (!confiner) return;
  MoveTo(position, confiner->gameObject().scene());
}

void PlayerMovementModule::SetDirection(game::Direction direction) {
  SERVER_ONLY();
  Direction = direction;
  Rpc<&PlayerMovementModule::TargetSetDirection>(direction);
}

// The transform synchronisation has put the character there already; what is left is the
// client's own state around a teleport.
void PlayerMovementModule::TargetChangePosition(engine::Vector2 position) {
  SetGhostMode(true);
  ghostModeStartPosition_ = position;
  lastMovePosition_ = position;
  if (WaitingLocationChange)
    locationWaitEnds_ =
        std::min(locationWaitEnds_, engine().time().unscaledTime + kLocationSettleTime);
}

void PlayerMovementModule::TargetSetDirection(game::Direction direction) { Direction = direction; }

}  // namespace game
