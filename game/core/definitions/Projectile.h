#pragma once
#include <string>

#include "game/core/Identifiers.h"

namespace game {

struct Projectile {
  ProjectileIdentifier ProjectileId = ProjectileIdentifier::None;
  float Speed = 0;        // world units per second
  std::string VfxPrefab;  // visual template asset path
  float Angle = 0;        // degrees added to the flight direction
};

}  // namespace game
