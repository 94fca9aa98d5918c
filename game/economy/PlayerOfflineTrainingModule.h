#pragma once
#include <cstdint>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

// A booking of offline training, kept on the server, and its award at the next login.
class PlayerOfflineTrainingModule final : public engine::net::NetworkBehaviour,
                                          public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Server only; nothing here is synchronised.
  // Minutes booked in this stay; what the save writes, so the first save after a login clears the
  // booking that login awarded.
  int32_t NextOfflineTrainingMinutes = 0;
  // Minutes booked before this login.
  int32_t LastOfflineTrainingMinutes = 0;
  // Minutes actually trained: the booking, cut to the time the character was away.
  int32_t LastTrainingSessionDuration = 0;

  // Server: the loaded character's booking and the seconds it spent offline.
  void SetLastOfflineTraining(int32_t bookedMinutes, int32_t totalOfflineSeconds);
};

}  // namespace game
