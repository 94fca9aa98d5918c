#pragma once
#include <string>

#include "engine/core/Routine.h"

namespace game {

class PlayerMapModule;

// The client's way of bringing the local character's map in and the old one out, behind the
// HUD's fade. The client's world side registers one as the engine's singleton.
class IMapChanges {
 public:
  virtual ~IMapChanges() = default;
  // One map change of that player to the scene, run by the player's own component; stopping
  // it part-way is allowed (the next change cleans up after it).
  virtual engine::Routine ChangeMap(PlayerMapModule& player, std::string sceneName) = 0;
};

}  // namespace game
