#pragma once
#include "engine/core/DateTime.h"
#include "engine/net/SyncVar.h"

namespace game {

// The player's chat: for now the end of its mute, which the login fills.
class PlayerChatModule final : public engine::net::NetworkBehaviour {
 public:
  // Synchronised to every observer; change bit 1. The player may not chat before this moment.
  engine::net::SyncVar<engine::DateTime> MuteEndDate{this};

  // Server: the mute end date of the loaded character.
  void SetMuteEndDate(const engine::DateTime& loaded);
};

}  // namespace game
