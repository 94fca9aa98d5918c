#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/PlayerAbilityKinds.h"

namespace engine {
class GameObject;
}

namespace game {

struct Projectile;

// A flying projectile: it flies straight on the server and on every client, and on the server
// its first valid contact activates the ability that fired it. Only the server decides a hit.
class ProjectileModule final : public engine::net::NetworkBehaviour {
 public:
  static constexpr float lift = 0.4f;        // world units above the shooter's feet
  static constexpr double lifetime = 3.0;    // seconds on the server without a hit

  // Change bits 1 and 2; no hooks.
  engine::net::SyncVar<ProjectileIdentifier> projectileId{this, ProjectileIdentifier::None};
  engine::net::SyncVar<engine::Vector2> targetPosition{this};

  // Server, before the object is spawned.
  void Initialize(ProjectileIdentifier projectile, AbilityIdentifier ability,
                  engine::Vector2 target, engine::GameObject& shooter);
  bool Collided() const { return collided_; }

 protected:
  void OnStartServer() override;
  void OnStartClient() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void SetupVelocity();
  bool Ignores(engine::GameObject& other) const;

  AbilityIdentifier abilityId_ = AbilityIdentifier::None;
  engine::Ref<engine::GameObject> shooter_;
  const Projectile* projectile_ = nullptr;
  bool collided_ = false;
};

// The projectile object: a trigger on the "Projectile" layer with a body that carries it, both
// sides.
engine::ObjectTemplate MakeProjectileTemplate(const std::string& name = "Projectile");

// Fires projectile objects from one template, on the server: the engine's projectile spawner
// while it lives.
class ProjectileSpawnerModule final : public engine::Component, public IProjectileSpawner {
 public:
  std::string projectileTemplate = "Projectile";

  void SpawnProjectile(ProjectileIdentifier projectileId, AbilityIdentifier abilityId,
                       engine::Vector2 from, engine::Vector2 to,
                       engine::GameObject& shooter) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
