/*
 * Works out at login how much of the booked training the character's absence covered, and saves
 * the minutes booked since for the next login.
 */
#include "game/economy/PlayerOfflineTrainingModule.h"

#include <algorithm>

#include "engine/core/Rounding.h"
#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerOfflineTrainingModule::SetLastOfflineTraining(int32_t bookedMinutes,
                                                         int32_t totalOfflineSeconds) {
  SERVER_ONLY();
  // Rounded to the nearest minute, so 100 seconds count as 2 minutes.
  const int32_t offlineMinutes =
      engine::RoundToInt(static_cast<float>(totalOfflineSeconds) / 60.0f);
  // A booking of 60 minutes with 1500 seconds away gives 25 trained minutes; after two hours away
  // it gives the full 60.
  LastTrainingSessionDuration = std::min(bookedMinutes, offlineMinutes);
  LastOfflineTrainingMinutes = bookedMinutes;
}

bool PlayerOfflineTrainingModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                           std::string&) {
  SetLastOfflineTraining(loaded.Player.OfflineTrainingMinutes, loaded.Player.TotalOfflineSeconds);
  return true;
}

void PlayerOfflineTrainingModule::SaveTo(ApiSavePlayerResource& record) const {
  record.OfflineTrainingMinutes = NextOfflineTrainingMinutes;
}

}  // namespace game
