#pragma once

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"

namespace game {

// Where a monster stands and which way it walks. The server moves monsters, so it sends their
// position to the observers, which glide the copy towards it and derive the walking direction
// and moving flag that the monster's animation reads.
class MonsterMovementModule final : public engine::net::NetworkBehaviour {
 public:
  static constexpr float moveThreshold = 0.001f;
  // How far the server's copy moves before observers hear of it.
  static constexpr float sendThreshold = 0.02f;

  // Change bit 1: the server's position.
  engine::net::SyncVar<engine::Vector2> ServerPosition{this};

  game::Direction Direction = game::Direction::Bottom;
  bool IsMoving = false;

  // Server: a jump (the leash) reaches observers at once and is not glided.
  void Teleported();

 protected:
  void OnStartClient() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Vector2 lastMovePosition_{};
  bool snap_ = true;
};

}  // namespace game
