#pragma once

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/Identifiers.h"

namespace game {

// Which way a monster walks. The server moves monsters and the monster's NetworkTransform brings
// their copies along; an observer derives from its copy's moves the walking direction and moving
// flag that the monster's animation reads.
class MonsterMovementModule final : public engine::net::NetworkBehaviour {
 public:
  static constexpr float moveThreshold = 0.001f;

  game::Direction Direction = game::Direction::Bottom;
  bool IsMoving = false;

 protected:
  void OnStartClient() override;
  void Update() override;

 private:
  engine::Vector2 lastMovePosition_{};
};

}  // namespace game
