/*
 * Flies a projectile straight towards a target point and lets its first valid contact activate an
 * ability. SpawnProjectile builds the object from a template and calls Initialize before the
 * network spawn, so the synced values are there when the start callbacks read them in
 * SetupVelocity. Server and clients then each move their own copy with its body. The server alone
 * judges contacts, through OwnerOf and Ignores, and destroys the object on a hit or when
 * EndOfFlight runs out.
 */
#include "game/combat/ProjectileModule.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DatabaseModule.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IPlayerParty.h"
#include "game/core/ICombatGear.h"
#include "game/core/ILivingCreature.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/IEffectSpawner.h"
#include "game/core/definitions/Projectile.h"

namespace game {

namespace {

// The creature a collider belongs to: its body's object, or its own.
engine::GameObject& OwnerOf(engine::Collider2D& collider) {
  // Tag, life and party are looked up on the object returned here, so a collider on a child of a
  // creature has to lead back to the object with the body.
  auto* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}

// Player stats are asked first, then ILivingCreature. An object with neither counts as alive.
bool IsDead(const engine::GameObject& object) {
  if (auto* stats = object.GetComponent<PlayerStatsModule>()) return !stats->Alive.Value();
  auto* living = object.GetComponent<ILivingCreature>();
  return living && !living->IsAlive();
}

// 0 means no party, so callers must rule it out before comparing two results.
int32_t PartyOf(const engine::GameObject& object) {
  auto* party = object.GetComponent<IPlayerParty>();
  return party ? party->CurrentPartyId() : 0;
}

// Started once, on the server. At a Speed of 10, a projectile that hits nothing covers about 30
// units before it is destroyed.
engine::Routine EndOfFlight(engine::GameObject& projectile) {
  co_await engine::WaitForSeconds(ProjectileModule::lifetime);
  engine::net::NetworkServer::Of(projectile.engine()).Destroy(projectile);
}

}  // namespace

// Only the projectile id and the target are synced. The ability and the shooter stay on the
// server, so code that reads them must run there.
void ProjectileModule::Initialize(ProjectileIdentifier projectile, AbilityIdentifier ability,
                                  engine::Vector2 target, engine::GameObject& shooter) {
  projectileId = projectile;
  targetPosition = target;
  abilityId_ = ability;
  shooter_ = &shooter;
}

void ProjectileModule::OnStartServer() {
  SetupVelocity();
  StartRoutine(EndOfFlight(gameObject()));
}

void ProjectileModule::OnStartClient() {
  // On a host this object has already been set up by OnStartServer; a second SetupVelocity would
  // raise it by another 0.4.
  if (isServer()) return;
  SetupVelocity();
  auto* spawner = engine().FindSingleton<IEffectSpawner>();
  if (!spawner || !projectile_ || projectile_->VfxPrefab.empty()) return;
  spawner->SpawnEffect({.Prefab = projectile_->VfxPrefab,
                        .Position = transform().position(),
                        .Parent = &gameObject(),
                        .SimulationSpeed = 1,
                        .SpriteColor = std::nullopt,
                        .Lifetime = static_cast<float>(lifetime)});
}

// Run this once per side: it starts from the current position and adds the lift to it.
void ProjectileModule::SetupVelocity() {
  auto* database = engine().FindSingleton<DatabaseModule>();
  projectile_ = database ? database->GetProjectile(projectileId.Value()) : nullptr;
  engine::Vector3 at = transform().position();
  at.y += lift;
  transform().SetPosition(at);
  // Measured after the lift, so the path runs through the target itself. From (0, 0) to (3, 4.4)
  // the start becomes (0, 0.4), the difference (3, 4) and the direction (0.6, 0.8), turned about
  // 53 degrees.
  engine::Vector2 direction = targetPosition.Value() - engine::Vector2(at.x, at.y);
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A target on the starting point has no direction: the zero vector avoids a division by zero,
  // and the projectile stays where it is.
  direction = length < 0.00001f ? engine::Vector2{0, 0} : direction / length;
  const float angle = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265f;
  // Angle turns only the object; the velocity below keeps the flight direction.
  transform().SetRotation(angle + (projectile_ ? projectile_->Angle : 0));
  if (auto* body = GetComponent<engine::physics::Rigidbody2D>())
    body->SetVelocity(direction * (projectile_ ? projectile_->Speed : 0));
}

bool ProjectileModule::Ignores(engine::GameObject& other) const {
  // One physics step can report several contacts; after the first hit the rest must not activate
  // the ability again.
  if (collided_) return true;
  if (!other.CompareTag("Player") && !other.CompareTag("Monster")) return true;
  engine::GameObject* shooter = shooter_.Get();
  if (&other == shooter || IsDead(other)) return true;
  // A shooter that is gone or is no player, such as a monster, can hit any living player or
  // monster except itself.
  if (!shooter || !shooter->CompareTag("Player")) return false;
  if (other.CompareTag("Player")) {
    // Only the shooter's PvP switch is asked, not the target's; a shooter without IPlayerStanding
    // counts as switched off.
    auto* standing = shooter->GetComponent<IPlayerStanding>();
    if (!standing || !standing->PvPSwitchedOn()) return true;
  }
  // Two members of party 7 pass through each other's shots, while two players with party 0 are not
  // allies.
  const int32_t party = PartyOf(*shooter);
  if (party != 0 && party == PartyOf(other)) return true;
  return false;
}

// A default attack may miss a creature by the distance roll and fly on to the next.
void ProjectileModule::OnTriggerEnter2D(engine::Collider2D& collider) {
  if (!isServer()) return;
  engine::GameObject& other = OwnerOf(collider);
  if (Ignores(other)) return;
  auto* database = engine().FindSingleton<DatabaseModule>();
  const Ability* ability = database ? database->GetAbility(abilityId_) : nullptr;
  engine::GameObject* shooter = shooter_.Get();
  if (ability && ability->DefaultAttack && shooter && shooter->CompareTag("Player"))
    if (auto* attacker = shooter->GetComponent<IAbilityAttacker>()) {
      const float roll = engine().random().Range(0.0f, 100.0f);
      const int32_t distance = engine::RoundToInt(
          engine::Vector2::Distance(shooter->transform().position(), other.transform().position()));
      const auto* gear = shooter->GetComponent<ICombatGear>();
      // With a chance of 80, a roll of 79.5 hits and 80.5 misses. The miss returns before
      // collided_ is set, so the projectile keeps its speed and can still hit another creature.
      if (roll > attacker->GetDistanceHitChance(distance, gear ? gear->AdjustedHitChance() : 0))
        return;
    }
  collided_ = true;
  if (auto* body = GetComponent<engine::physics::Rigidbody2D>()) body->SetVelocity({0, 0});
  // Without an ability definition the projectile still stops and is destroyed, only without
  // effect.
  if (ability) ability->ActivateOnServer(shooter, &other);
  engine::net::NetworkServer::Of(engine()).Destroy(gameObject());
}

// ---- the object and its spawner

engine::ObjectTemplate MakeProjectileTemplate(const std::string& name) {
  engine::ObjectTemplate projectile;
  projectile.name = name;
  projectile.components = {{"NetworkIdentity", {}},
                           {"Rigidbody2D", {{"freezeRotation", true}}},
                           {"CircleCollider2D", {{"radius", 0.1}}},
                           {"ProjectileModule", {}}};
  projectile.build = [](engine::GameObject& object) {
    // As a trigger it reports contacts to OnTriggerEnter2D and does not push what it touches.
    object.GetComponent<engine::physics::Collider2D>()->SetIsTrigger(true);
    const int layer =
        engine::physics::PhysicsWorld::Of(object.engine()).layers().NameToLayer("Projectile");
    // A negative number means the project has no such layer; the object then keeps the one it has.
    if (layer >= 0) object.SetLayer(layer);
  };
  return projectile;
}

void ProjectileSpawnerModule::Awake() { engine().SetSingleton<IProjectileSpawner>(this); }

void ProjectileSpawnerModule::OnDestroy() {
  // A newer spawner may have taken the place since Awake; destroying the older one must not clear
  // it.
  if (engine().FindSingleton<IProjectileSpawner>() == this)
    engine().SetSingleton<IProjectileSpawner>(nullptr);
}

void ProjectileSpawnerModule::SpawnProjectile(ProjectileIdentifier projectileId,
                                              AbilityIdentifier abilityId, engine::Vector2 from,
                                              engine::Vector2 to, engine::GameObject& shooter) {
  std::string error;
  engine::GameObject* object = engine().templates().Instantiate(projectileTemplate, &error);
  if (!object) {
    engine::Log::Error("No projectile could be made from '{}': {}", projectileTemplate, error);
    return;
  }
  object->SetScene(shooter.scene());
  object->transform().SetPosition(engine::Vector3(from.x, from.y, 0));
  auto* projectile = object->GetComponent<ProjectileModule>();
  if (!projectile) {
    engine::Log::Error("The projectile template '{}' has no ProjectileModule", projectileTemplate);
    // The object has not been spawned on the network yet, so the engine destroys it directly.
    engine().Destroy(*object);
    return;
  }
  projectile->Initialize(projectileId, abilityId, to, shooter);
  engine::net::NetworkServer::Of(engine()).Spawn(*object);
}

}  // namespace game
