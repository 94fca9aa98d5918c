#pragma once
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/net/SyncVar.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

// The player's chat: for now the end of its mute, which the login fills, and the system lines
// that server rules send to the player.
class PlayerChatModule final : public engine::net::NetworkBehaviour,
                               public PlayerRecordPart,
                               public IPlayerSystemChat {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer; change bit 1. The player may not chat before this moment.
  engine::net::SyncVar<engine::DateTime> MuteEndDate{this};

  // Server: the mute end date of the loaded character.
  void SetMuteEndDate(const engine::DateTime& loaded);

  // Server: sends the line to the owner's client.
  void SendSystemMessage(const std::string& key, const std::vector<std::string>& args) override;
  // Runs on the owner. The chat panel shows the translated line in its system tab once it
  // exists; the client keeps the last line for it until then.
  void TargetSendMessageInSystemChannel(const std::string& key,
                                        const std::vector<std::string>& args);
  struct SystemLine {
    std::string key;
    std::vector<std::string> args;
  };
  const SystemLine& LastSystemLine() const { return lastSystemLine_; }

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerChatModule>& calls);

 private:
  SystemLine lastSystemLine_;
};

}  // namespace game
