#include "game/core/PlayerMovementValidatorModule.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/DiscordModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IPlayerSpeed.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/ServerSettings.h"

namespace game {

void PlayerMovementValidatorModule::Start() {
  if (!engine::net::ServerActive(*this)) return;
  sync_ = engine::Ref<engine::net::NetworkTransform>(GetComponent<engine::net::NetworkTransform>());
  speed_ = GetComponent<IPlayerSpeed>();
  stats_ = GetComponent<PlayerStatsModule>();
  if (wallLayerMask == 0) {
    const int walls =
        engine::physics::PhysicsWorld::Of(engine()).layers().NameToLayer("FullCollision");
    if (walls >= 0) wallLayerMask = 1 << walls;
  }
  lastValidPosition_ = transform().position();
  if (!sync_) {
    engine::Log::Warning("{} has no transform synchronisation: its moves are not checked",
                         gameObject().name());
    return;
  }
  sync_->validateMove = [this](engine::Vector2 from, engine::Vector2 to, double sentAt) {
    return ValidateMove(from, to, sentAt);
  };
}

void PlayerMovementValidatorModule::OnDestroy() {
  if (auto* sync = sync_.Get()) sync->validateMove = nullptr;
}

void PlayerMovementValidatorModule::ResetViolations() {
  SERVER_ONLY();
  violationCount_ = 0;
  lastValidPosition_ = transform().position();
  budget_.Reset();
}

float PlayerMovementValidatorModule::UnitsPerSecond() const {
  if (stats_ && !stats_->Alive.Value()) return 0;
  const float speed = speed_ ? speed_->Speed() : static_cast<float>(GameSettings::PlayerBaseSpeed);
  return speed * engine().time().fixedDeltaTime;
}

bool PlayerMovementValidatorModule::CrossesWall(engine::Vector2 from, engine::Vector2 to) const {
  if (wallLayerMask == 0) return false;
  if (engine::physics::Physics2D::OverlapPoint(engine(), to, wallLayerMask)) return true;
  return static_cast<bool>(engine::physics::Physics2D::Linecast(engine(), from, to, wallLayerMask));
}

bool PlayerMovementValidatorModule::ValidateMove(engine::Vector2 from, engine::Vector2 to,
                                                 double sentAt) {
  const auto* identity = GetComponent<engine::net::NetworkIdentity>();
  const engine::net::NetworkConnection* connection =
      identity ? identity->connectionToClient() : nullptr;
  const double rtt = connection ? connection->rtt : 0;
  const auto* server = engine::net::NetworkServer::Find(engine());
  const double now = server ? server->time() : engine().time().unscaledTime;
  // Moved by the server since (a teleport that did not say so): the server's place stands.
  if (engine::Vector2::Distance(from, lastValidPosition_) > 1e-4f) {
    lastValidPosition_ = from;
    budget_.Reset();
  }
  if (violationCount_ > 0 && now - lastViolationTime_ > kViolationMemory) violationCount_ = 0;

  const float distance = engine::Vector2::Distance(lastValidPosition_, to);
  const float unitsPerSecond = UnitsPerSecond();
  const bool throughWall = distance > 0 && CrossesWall(lastValidPosition_, to);
  if (throughWall || !budget_.Spend(distance, unitsPerSecond, sentAt, now, rtt)) {
    // What the move was measured against: a refused move leaves the budget as it stood for it
    // (after a reset, the fresh store, not the larger one from before).
    Violation(distance, budget_.available(), rtt, now);
    return false;
  }
  // Only a character that cannot move earns a clean record by standing still; a moving one
  // would wipe its record with every honest step between two jumps.
  if (unitsPerSecond <= 0 && distance <= kStandStill) violationCount_ = 0;
  lastValidPosition_ = to;
  return true;
}

void PlayerMovementValidatorModule::Violation(float distance, float limit, double rtt, double now) {
  lastViolationTime_ = now;
  if (++violationCount_ < maxViolationsBeforePenalty) return;
  violationCount_ = 0;
  budget_.Reset();
  // Each refused move already put the owner back; this shows every observer the same place
  // and drops whatever the owner sent before hearing of it.
  if (sync_) sync_->ServerTeleport(lastValidPosition_);
  PostInvalidMovement(distance, limit, rtt, now);
}

void PlayerMovementValidatorModule::PostInvalidMovement(float distance, float limit, double rtt,
                                                        double now) {
  if (now < nextLogTime_) return;
  nextLogTime_ = now + kLogInterval;
  const std::string name = stats_ ? stats_->PlayerName.Value() : gameObject().name();
  const std::string line =
      "[INVALID MOVEMENT DETECTED] Player " + name + " moved. " +
      fmt::format("Distance Per Frame: {}, limit of {} per frame. ", distance, limit) +
      fmt::format("Player's RTT: {}s.", rtt);
  engine::Log::Warning("{}", line);
  NetworkModule* network = NetworkModule::SingletonOrNull();
  if (!network) return;
  network->StartRoutine(DiscordModule::SendServerLogChannel(
      WebhooksOf(network->Settings()),
      line));
}

}  // namespace game
