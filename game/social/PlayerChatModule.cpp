#include "game/social/PlayerChatModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerChatModule::SetMuteEndDate(const engine::DateTime& loaded) {
  SERVER_ONLY();
  // A date before year 100 has no wire form; the smallest date, which the backend sends for
  // "never muted", does.
  if (loaded.Ticks() != 0 && loaded < engine::DateTime(100, 1, 1)) {
    engine::Log::Warning("Mute end date {} of {} is out of range: not muted", loaded.ToIsoString(),
                         gameObject().name());
    MuteEndDate = engine::DateTime{};
    return;
  }
  MuteEndDate = loaded;
}

void PlayerChatModule::SendSystemMessage(const std::string& key,
                                         const std::vector<std::string>& args) {
  SERVER_ONLY();
  if (!connectionToClient()) return;
  Target<&PlayerChatModule::TargetSendMessageInSystemChannel>(key, args);
}

void PlayerChatModule::TargetSendMessageInSystemChannel(const std::string& key,
                                                        const std::vector<std::string>& args) {
  CLIENT_ONLY();
  lastSystemLine_ = {key, args};
}

void PlayerChatModule::RegisterRemoteCalls(engine::net::RemoteCalls<PlayerChatModule>& calls) {
  calls.Target<&PlayerChatModule::TargetSendMessageInSystemChannel>(
      "TargetSendMessageInSystemChannel");
}

bool PlayerChatModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                std::string&) {
  SetMuteEndDate(loaded.Player.MuteEndDate);
  return true;
}

// The mute end date is the moderation functions' to write, never the save's.
void PlayerChatModule::SaveTo(ApiSavePlayerResource&) const {}

}  // namespace game
