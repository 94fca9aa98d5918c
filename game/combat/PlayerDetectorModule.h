#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/IAbilityNeighbours.h"

namespace engine {
class GameObject;
}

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

  std::vector<engine::Ref<engine::GameObject>> NearbyMonsters;
  std::vector<engine::Ref<PlayerModule>> NearbyPlayers;
  std::vector<engine::Ref<engine::GameObject>> NearbyGroundItems;
  std::vector<engine::Ref<engine::GameObject>> NearbyNpcs;

  // Looks at the area, adding what came in by its tag and dropping what left or is gone. Runs
  // every update interval by itself on the server and on the client of the local player.
  void Refresh();
  // Server: the target rules; run after each look, from one second after start.
  void UpdateTargets();

  // The lists as objects, gone entries left out.
  std::vector<engine::GameObject*> NearbyPlayerObjects() const override;
  std::vector<engine::GameObject*> NearbyMonsterObjects() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Enter(engine::GameObject& object);

  double nextUpdate_ = 0;
  // Reused from look to look, sorted for lookups: in a crowd each look sees hundreds of bodies,
  // and those already listed are passed over by a binary search rather than a search of the
  // lists, with nothing allocated once the vectors have grown.
  std::vector<engine::GameObject*> found_;
  std::vector<const engine::GameObject*> inside_;
  std::vector<const engine::GameObject*> listed_;
};

}  // namespace game
