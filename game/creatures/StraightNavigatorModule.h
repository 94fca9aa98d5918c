#pragma once

#include "engine/core/Component.h"
#include "game/creatures/IMonsterNavigator.h"

namespace game {

// The navigator of a creature that only ever walks straight: it never has a route of its own.
class StraightNavigatorModule final : public engine::Component, public IMonsterNavigator {
 public:
  float stopDistance = 1.0f;

  bool HasRoute() const override { return false; }
  void Stop() override {}
  float StopDistance() const override { return stopDistance; }
};

}  // namespace game
