/*
 * Holds a character's storage entries and capacity on the server and moves them between the
 * synchronised fields and the backend record. Loading first converts the saved list into a local
 * vector and touches the fields once every identifier has parsed, so a refused record leaves them
 * as they were. Saving rebuilds the record's list from the fields. LoadFrom and SaveTo forward to
 * the two record functions.
 */
#include "game/economy/PlayerStorageModule.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/net/SideGuards.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerRecords.h"

namespace game {

// Counts entries, not quantities: a stack of 50 takes one place. Loading does not compare the list
// with the capacity, so 23 entries under a capacity of 20 give -3, which is held at 0. The size is
// cast to a signed type first because an unsigned subtraction would wrap around instead of going
// negative.
int32_t PlayerStorageModule::CapacityLeft() const {
  return std::max(0, StorageCapacity.Value() - static_cast<int32_t>(Items.size()));
}

void PlayerStorageModule::SetStorageCapacity(int32_t capacity) {
  SERVER_ONLY();
  StorageCapacity =
      std::clamp(capacity, GameSettings::MinStorageCapacity, GameSettings::MaxStorageCapacity);
}

void PlayerStorageModule::AddLoadedItem(const PlayerStorageItem& item) {
  SERVER_ONLY();
  Items.Add(item);
}

bool PlayerStorageModule::LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error) {
  SERVER_ONLY_OR(false);
  std::vector<PlayerStorageItem> items;
  items.reserve(record.Storage.size());
  for (std::size_t i = 0; i < record.Storage.size(); ++i) {
    const ApiPlayerStorageResult& saved = record.Storage[i];
    const std::optional<engine::Guid> id = engine::Guid::TryParse(saved.Id);
    if (!id) {
      error =
          "storage entry " + std::to_string(i) + " has the malformed identifier '" + saved.Id + "'";
      return false;
    }
    items.push_back(
        PlayerStorageItem{.Id = *id,
                          .ItemId = static_cast<ItemIdentifier>(saved.ItemId),
                          .StarRankId = static_cast<StarRankIdentifier>(saved.StarRankId),
                          .Quantity = saved.Quantity,
                          .Level = saved.Level,
                          .Experience = saved.Experience});
  }
  // The saved capacity passes through the same clamp as any other, so a stored 0 becomes 20.
  SetStorageCapacity(record.Player.StorageCapacity);
  // Appends to whatever Items already holds, so a second load would list the entries twice.
  for (const PlayerStorageItem& item : items) AddLoadedItem(item);
  return true;
}

void PlayerStorageModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  record.StorageCapacity = StorageCapacity;
  record.Storage.clear();
  record.Storage.reserve(Items.size());
  for (const PlayerStorageItem& item : Items) {
    record.Storage.push_back(
        ApiPlayerStorageResource{.ItemId = static_cast<int32_t>(item.ItemId),
                                 .ItemName = ToString(item.ItemId),
                                 .Quantity = item.Quantity,
                                 .StarRankId = static_cast<int32_t>(item.StarRankId),
                                 .Level = item.Level,
                                 .Experience = item.Experience});
  }
}

void PlayerStorageModule::OnStorageCapacity(int32_t, int32_t) { RebuildStorageSlots(); }

bool PlayerStorageModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                   std::string& error) {
  return LoadFromRecord(loaded, error);
}

void PlayerStorageModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
