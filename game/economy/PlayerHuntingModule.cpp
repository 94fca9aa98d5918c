/*
 * Moves hunt progress between the synced Hunts dictionary and the character's record. Loading
 * first shortens each repeat cooldown by the time spent offline and then adds the hunt through
 * AddHunt; saving writes the current entries back.
 */
#include "game/economy/PlayerHuntingModule.h"

#include <algorithm>
#include <limits>

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerHuntingModule::AddHunt(HuntIdentifier hunt, int32_t progress, int32_t repeatCooldown,
                                  bool collected) {
  SERVER_ONLY();
  Hunts.Add(hunt, PlayerHunting{.Progress = progress,
                                .RewardCollected = collected,
                                .RepeatCooldown = repeatCooldown});
}

void PlayerHuntingModule::LoadFromRecord(const ApiLoadPlayerResult& record) {
  SERVER_ONLY();
  const int32_t offlineSeconds = record.Player.TotalOfflineSeconds;
  for (const ApiPlayerHuntingResource& saved : record.Hunts) {
    int32_t cooldown = saved.RepeatCooldown;
    // Below one second offline the saved cooldown is taken over as it is.
    if (offlineSeconds >= 1) {
      // Wide, so that no saved pair of numbers can overflow.
      const int64_t left = int64_t{cooldown} - offlineSeconds;
      // A saved 3600 with 600 seconds offline leaves 3000; with 4000 offline the difference is
      // -400 and the clamp makes it 0, which also keeps the cast within range.
      cooldown =
          static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
    }
    AddHunt(static_cast<HuntIdentifier>(saved.HuntId), saved.Progress, cooldown,
            saved.RewardCollected);
  }
}

void PlayerHuntingModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  // Old rows are dropped first, so that saving into a used record does not list a hunt twice.
  record.Hunts.clear();
  for (const auto& [hunt, state] : Hunts)
    record.Hunts.push_back(ApiPlayerHuntingResource{.HuntId = static_cast<int32_t>(hunt),
                                                    .Progress = state.Progress,
                                                    .RewardCollected = state.RewardCollected,
                                                    .RepeatCooldown = state.RepeatCooldown});
}

bool PlayerHuntingModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                   std::string&) {
  LoadFromRecord(loaded);
  return true;
}

void PlayerHuntingModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
