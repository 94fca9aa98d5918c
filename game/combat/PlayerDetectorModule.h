#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/combat/SeenObjects.h"
#include "game/core/IAbilityNeighbours.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class PlayerModule;

// The creatures and items around a player, and the upkeep of its targets: a dead monster, an
// invisible creature or one farther than 30 units stops being the main target, and the closest
// ground item or character becomes the secondary one. The lists hold handles, so whatever is
// destroyed reads as none and leaves at the next look.
class PlayerDetectorModule final : public engine::net::NetworkBehaviour, public INearbyCreatures {
 public:
  static constexpr float startDelay = 1.0f;
  static constexpr float updateInterval = 0.1f;
  static constexpr float mainTargetSquaredDistance = 900.0f;
  static constexpr float groundItemSquaredDistance = 9.0f;
  static constexpr float npcSquaredDistance = 64.0f;

  // The area around the player, in units; it must reach the characters of the secondary target.
  float radius = 12.0f;

  // Kept by the look of every update interval: the target rules read them.
  std::vector<engine::Ref<engine::GameObject>> NearbyGroundItems;
  std::vector<engine::Ref<engine::GameObject>> NearbyNpcs;

  // The creatures, brought up to date when read, by a look at most one update interval old. Only
  // area abilities and the choice of a target read them, and in a crowd a look at every player
  // ten times a second would be the costliest thing the server does.
  const std::vector<engine::Ref<engine::GameObject>>& NearbyMonsters();
  const std::vector<engine::Ref<PlayerModule>>& NearbyPlayers();

  // Looks at the area for ground items and characters, adding what came in by its tag and
  // dropping what left or is gone. Runs every update interval by itself on the server and on the
  // client of the local player.
  void Refresh();
  // Server: the target rules; run after each look, from one second after start.
  void UpdateTargets();

  // The creature lists as objects, gone entries left out.
  std::vector<engine::GameObject*> NearbyPlayerObjects() override;
  std::vector<engine::GameObject*> NearbyMonsterObjects() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum class Kinds { Things, Creatures };

  void Look(Kinds kinds);
  void LookAtCreatures();
  void Enter(engine::GameObject& object);

  double nextUpdate_ = 0;
  // Reading the creatures is a look of its own, kept until the next interval.
  double creaturesDue_ = 0;
  std::vector<engine::Ref<engine::GameObject>> nearbyMonsters_;
  std::vector<engine::Ref<PlayerModule>> nearbyPlayers_;
  // Reused from look to look, with nothing allocated once they have grown: a look in a crowd
  // sees hundreds of bodies.
  std::vector<engine::Collider2D*> hits_;
  std::vector<engine::GameObject*> found_;
  SeenObjects inside_;
  SeenObjects listed_;
};

}  // namespace game
