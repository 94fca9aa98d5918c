#pragma once

#include <box2d/b2_fixture.h>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// The collider a fixture was made for, kept in its user data.
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace engine::physics
