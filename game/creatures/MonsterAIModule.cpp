/*
 * Drives a monster on the server: it uses abilities, wanders, chases its target and is sent home
 * when it strays too far. Update makes the timed decisions and only picks a wander point, while
 * FixedUpdate turns the target or that point into a body velocity through Steer and
 * MoveToDirection. CurrentDestination links the two, and (0, 0) in it means there is nowhere to
 * go. Start must run first, since it caches the components and the server flag; clients leave both
 * updates at once.
 */
#include "game/creatures/MonsterAIModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/ConditionModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/GameUtilities.h"
#include "game/core/PlayerModule.h"
#include "game/core/definitions/Monster.h"
#include "game/core/INavigator.h"
#include "game/creatures/MonsterAbilityModule.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterModule.h"

namespace game {

void MonsterAIModule::Start() {
  // Read once: if the server is not active at this moment, this monster never acts.
  server_ = engine::net::NetworkServer::Of(engine()).active();
  monster_ = GetComponent<MonsterModule>();
  combat_ = GetComponent<MonsterCombatModule>();
  abilities_ = GetComponent<MonsterAbilityModule>();
  conditions_ = GetComponent<ConditionModule>();
  navigator_ = GetComponent<INavigator>();
  body_ = GetComponent<engine::physics::Rigidbody2D>();
  // A mask of 0 counts as not set, so one chosen beforehand is kept.
  if (obstacleMask == 0)
    obstacleMask = engine::physics::PhysicsWorld::Of(engine()).layers().GetMask(
        {"FullCollision", "PathCollision"});
  // Puts the first leash check a full interval after the start.
  lastLeashTime_ = engine().time().time;
}

// A monster without a condition module counts as not paralyzed, but one without a MonsterModule
// cannot move.
bool MonsterAIModule::CanMove() const {
  if (!monster_ || !monster_->Alive.Value()) return false;
  return !conditions_ || !conditions_->Paralyzed.Value();
}

void MonsterAIModule::Update() {
  if (!server_) return;
  UseAbilities();
  const double now = engine().time().time;
  // The new point is drawn around the current position, not the spawn, so wandering can drift away
  // until Leash steps in. A point is also picked during a chase, but Steer ignores it while there
  // is a target.
  if (CanMove() && !(navigator_ && navigator_->HasPath()) &&
      now - randomWalkTime_ > randomWalkInterval) {
    const engine::Vector3 here = transform().position();
    CurrentDestination = GameUtilities::RandomCircle(here, randomWalkDistance, engine().random());
    randomWalkTime_ = now;
  }
  if (now - lastLeashTime_ >= leashInterval) {
    lastLeashTime_ = now;
    Leash();
  }
}

void MonsterAIModule::UseAbilities() {
  MonsterModule* monster = monster_;
  MonsterAbilityModule* abilities = abilities_;
  if (!monster || !combat_ || !abilities || !monster->Monster()) return;
  if (!monster->Alive.Value() || !combat_->Target()) return;
  if (conditions_ && conditions_->Paralyzed.Value()) return;
  const double now = engine().time().time;
  if (now - lastAbilityUseTime_ < abilityUseInterval) return;
  // Set before the loop, so a pass in which no ability was ready still uses up the interval.
  lastAbilityUseTime_ = now;
  auto* database = DatabaseModule::SingletonOrNull();
  for (const MonsterAbilitySetup& row : monster->Monster()->Abilities) {
    auto it = abilities->MonsterAbilities.find(row.AbilityId);
    // The first pass only creates the record, so an ability is used in a later pass at the
    // earliest.
    if (it == abilities->MonsterAbilities.end()) {
      abilities->CreateRecord(row, database ? database->GetMonsterAbility(row.AbilityId) : nullptr);
      continue;
    }
    if (it->second.State != AbilityState::Ready) continue;
    abilities->UseAbility(row.AbilityId, row.Interval, row.Chance);
    // Lets the pass keep up with the quickest ability used: with an interval of 2 and a row of
    // 0.5, later passes come every 0.5 seconds. This method never raises it again.
    if (row.Interval < abilityUseInterval) abilityUseInterval = row.Interval;
  }
}

void MonsterAIModule::FixedUpdate() {
  if (!server_) return;
  Steer();
}

// A target takes precedence over the wander point. Without one the body is stopped first and moves
// again only if a wander point is set and the navigator has no path.
void MonsterAIModule::Steer() {
  auto* body = body_;
  engine::GameObject* target = combat_ ? combat_->Target() : nullptr;
  const bool canMove = CanMove();
  if (canMove && target) {
    MoveToDirection(target->transform().position());
  } else if (body) {
    body->SetVelocity({0, 0});
  }
  if (!canMove) {
    if (body) body->SetVelocity({0, 0});
    return;
  }
  const bool zero = CurrentDestination.x == 0 && CurrentDestination.y == 0;
  if (!(navigator_ && navigator_->HasPath()) && !zero && !target)
    MoveToDirection(CurrentDestination);
}

// Sets the velocity for one physics step, so it must be called again in each step to follow a
// moving point.
void MonsterAIModule::MoveToDirection(engine::Vector2 point) {
  auto* body = body_;
  const engine::Vector2 here = transform().position();
  const float stop = navigator_ ? navigator_->StopDistance() : 0.0f;
  const float distance = engine::Vector2::Distance(here, point);
  // With a stop distance of 1, a point 0.8 away counts as reached and one exactly 1 away does not.
  // Clearing the destination also drops a wander point picked during a chase.
  if (!CanMove() || distance < stop) {
    CurrentDestination = {};
    if (body) body->SetVelocity({0, 0});
    return;
  }
  // Avoids dividing by a distance near zero; the zero direction skips the raycasts and leaves the
  // body at rest.
  engine::Vector2 direction = distance < 1e-5f ? engine::Vector2{} : (point - here) * (1.0f / distance);
  auto blocked = [&](engine::Vector2 d) {
    return static_cast<bool>(
        engine::physics::Physics2D::Raycast(engine(), here, d, raycastDistance, obstacleMask));
  };
  if (direction.SqrMagnitude() > 0 && blocked(direction)) {
    // Tries 45 degrees clockwise, then counterclockwise: heading (1, 0), it first tests about
    // (0.71, -0.71). If both are blocked as well, the straight direction is kept.
    for (const float degrees : {-45.0f, 45.0f}) {
      const float r = degrees * engine::math::kDeg2Rad;
      const engine::Vector2 turned{direction.x * std::cos(r) - direction.y * std::sin(r),
                                   direction.x * std::sin(r) + direction.y * std::cos(r)};
      if (!blocked(turned)) {
        direction = turned;
        break;
      }
    }
  }
  const float speed = monster_ ? static_cast<float>(monster_->Speed()) : 0.0f;
  if (body) body->SetVelocity(direction * (engine().time().fixedDeltaTime * speed));
}

// Compares with the spawn position whether or not there is a target, so a chase can be cut short
// too. Exactly at the limit the monster stays.
void MonsterAIModule::Leash() {
  auto* monster = GetComponent<MonsterModule>();
  if (!monster) return;
  const engine::Vector2 home = monster->SpawnPosition();
  const engine::Vector2 here = transform().position();
  if (engine::Vector2::Distance(here, home) <= GameSettings::MaxMonsterAggroDistance) return;
  if (auto* identity = GetComponent<engine::net::NetworkIdentity>()) {
    // The puff goes to observers that have a player, at the place the monster is leaving, hence
    // the position taken before the move.
    for (engine::net::NetworkConnection* observer : identity->observers())
      if (engine::net::NetworkIdentity* player = observer->identity())
        if (auto* module = player->gameObject().GetComponent<PlayerModule>())
          module->Target<&PlayerModule::TargetShowEffect>(here, EffectIdentifier::Puff);
  }
  // Body and transform are both moved, so that physics and the object agree on the new place.
  if (auto* body = GetComponent<engine::physics::Rigidbody2D>()) body->SetPosition(home);
  transform().SetPosition({home.x, home.y, 0});
  // A jump: observers are told at once, and do not glide their copy home.
  if (auto* sync = GetComponent<engine::net::NetworkTransform>()) sync->ServerTeleport(home);
}

}  // namespace game
