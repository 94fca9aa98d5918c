#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "engine/net/SyncVar.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

// The player's chat: for now the end of its mute, which the login fills.
class PlayerChatModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer; change bit 1. The player may not chat before this moment.
  engine::net::SyncVar<engine::DateTime> MuteEndDate{this};

  // Server: the mute end date of the loaded character.
  void SetMuteEndDate(const engine::DateTime& loaded);
};

}  // namespace game
