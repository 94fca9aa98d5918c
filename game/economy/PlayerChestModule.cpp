/*
 * Carries the set of opened chests between the synced Chests and the character's record. Loading
 * adds the saved ids one by one through AddChest, and saving writes the set back as numbers.
 */
#include "game/economy/PlayerChestModule.h"

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerChestModule::AddChest(ChestIdentifier chest) {
  SERVER_ONLY();
  Chests.Add(chest);
}

void PlayerChestModule::LoadFromRecord(const ApiLoadPlayerResult& record) {
  SERVER_ONLY();
  for (const ApiPlayerChestResource& saved : record.Chests)
    AddChest(static_cast<ChestIdentifier>(saved.ChestId));
}

void PlayerChestModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  // Emptied first, so the record ends up with exactly the current set even if it already held
  // rows.
  record.Chests.clear();
  for (ChestIdentifier chest : Chests)
    record.Chests.push_back(ApiPlayerChestResource{.ChestId = static_cast<int32_t>(chest)});
}

bool PlayerChestModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadFromRecord(loaded);
  return true;
}

void PlayerChestModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
