#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

// A jump that a map teleport allows: from near the teleport to near its destination spot.
struct AllowedTeleport {
  engine::Vector3 origin;
  engine::Vector3 destination;
  float tolerance = 5;
};

// Server only: the jumps that the map teleports allow, listed once the world is loaded, so that
// the movement check can tell a teleport from a cheat. On a client the object removes itself.
class TeleportValidatorModule final : public engine::Component {
 public:
  static constexpr float kRespawnSpotRadius = 5;

  float teleportTolerance = 5;
  std::vector<AllowedTeleport> allowedTeleports;

  // Server: whether one listed jump starts within its tolerance of `from` and ends within it of
  // `to`.
  bool IsTeleportAuthorized(engine::Vector3 from, engine::Vector3 to) const;
  // Server: whether the position lies within 5 units of a spot of that name (on any map, since
  // each map's spot of a name is a real spot).
  bool IsRespawnSpotAuthorized(engine::Vector3 position, const std::string& spotName) const;

  // Lists the jumps of every map teleport loaded now (the validator does it once at start).
  void BuildAllowedTeleports();
  bool built() const { return built_; }

 protected:
  void Start() override;

 private:
  engine::Routine BuildWhenWorldIsLoaded();

  bool built_ = false;
};

}  // namespace game
