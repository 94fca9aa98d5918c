/*
 * Holds a character's items as one flat list in which being equipped is a flag on an entry, not a
 * separate container. Login fills the list through LoadFromRecord and saving copies it out again;
 * in between, server-guarded methods add, equip, consume and remove entries. A change to an entry
 * follows one pattern: copy it out, alter the copy, then write it back with Items.Set or drop the
 * entry. What an item is comes from the item database, looked up by identifier whenever a slot,
 * type or required level matters.
 */
#include "game/economy/PlayerInventoryModule.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/GameUtilities.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Equipment.h"

namespace game {

// Counts entries, not units: an unequipped stack of 50 uses as much capacity as a single item.
int32_t PlayerInventoryModule::CapacityUsed() const {
  return static_cast<int32_t>(std::count_if(
      Items.begin(), Items.end(), [](const PlayerInventoryItem& item) { return !item.Equipped; }));
}

// With a capacity of 20 and 25 unequipped entries the difference is -5, reported as 0.
int32_t PlayerInventoryModule::CapacityLeft() const {
  return std::max(0, InventoryCapacity.Value() - CapacityUsed());
}

void PlayerInventoryModule::SetInventoryCapacity(int32_t capacity) {
  SERVER_ONLY();
  InventoryCapacity =
      std::clamp(capacity, GameSettings::MinInventoryCapacity, GameSettings::MaxInventoryCapacity);
}

void PlayerInventoryModule::AddLoadedItem(PlayerInventoryItem item) {
  SERVER_ONLY();
  // A timestamp of 0 stands for a missing one, so a real timestamp must not be 0.
  if (item.Timestamp == 0) item.Timestamp = GameUtilities::NextGlobalTimestamp();
  item.LastUseTime = 0;
  Items.Add(item);
}

// Adding the same item twice makes two entries, which GetQuantity sums and RemoveFromInventory
// drains one after the other. Capacity does not limit the addition, and the unnamed last argument
// has no effect here.
bool PlayerInventoryModule::AddToInventory(ItemIdentifier itemId, StarRankIdentifier starRankId,
                                           int32_t level, int64_t experience, int32_t quantity,
                                           bool) {
  SERVER_ONLY_OR(false);
  if (quantity <= 0 || level < 0 || experience < 0) return false;
  Items.Add(PlayerInventoryItem{.Id = engine::Guid::NewGuid(engine().random()),
                                .ItemId = itemId,
                                .StarRankId = starRankId,
                                .Quantity = quantity,
                                .Level = level,
                                .Experience = experience,
                                .Timestamp = GameUtilities::NextGlobalTimestamp()});
  return true;
}

void PlayerInventoryModule::EquipFromIndexOnServer(int32_t index) {
  SERVER_ONLY();
  if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
  // The entry is edited as a copy and written back with Set, so the change passes through the
  // synchronised list.
  PlayerInventoryItem item = Items[static_cast<std::size_t>(index)];
  item.Equipped = true;
  Items.Set(static_cast<std::size_t>(index), item);
}

// Equipped entries count too. An entry matches only when item, star rank, level and experience are
// all equal, so the same item at another level is a different holding.
int64_t PlayerInventoryModule::GetQuantity(ItemIdentifier itemId, StarRankIdentifier starRankId,
                                           int32_t level, int64_t experience) const {
  // The sum is 64-bit because several large 32-bit stacks together can exceed the 32-bit range.
  int64_t held = 0;
  for (const PlayerInventoryItem& item : Items)
    if (item.ItemId == itemId && item.StarRankId == starRankId && item.Level == level &&
        item.Experience == experience)
      held += std::max(0, item.Quantity);
  return held;
}

bool PlayerInventoryModule::RemoveFromInventory(ItemIdentifier itemId, int32_t quantity,
                                                StarRankIdentifier starRankId, int32_t level,
                                                int64_t experience) {
  SERVER_ONLY_OR(false);
  if (quantity <= 0) return false;
  // This must test the same fields as GetQuantity, or the check below would promise units that the
  // loop cannot find.
  auto matches = [&](const PlayerInventoryItem& item) {
    return item.ItemId == itemId && item.StarRankId == starRankId && item.Level == level &&
           item.Experience == experience;
  };
  // Checking the total first makes the removal all or nothing: too few units return false with
  // every entry unchanged.
  if (GetQuantity(itemId, starRankId, level, experience) < quantity) return false;
  int32_t left = quantity;
  // The index moves on only past an entry that stays, because RemoveAt brings the next one to the
  // same index. Taking 4 from stacks of 3 and 5 removes the first, leaves 1 to take, then cuts the
  // second, now at index 0, to 4.
  for (std::size_t i = 0; i < Items.size() && left > 0;) {
    PlayerInventoryItem item = Items[i];
    // A negative quantity must not reach the subtraction below, where it would raise the units
    // left to take.
    if (!matches(item) || item.Quantity <= 0) {
      ++i;
      continue;
    }
    const int32_t taken = std::min(left, item.Quantity);
    left -= taken;
    item.Quantity -= taken;
    if (item.Quantity == 0) {
      Items.RemoveAt(i);
    } else {
      Items.Set(i, item);
      ++i;
    }
  }
  return true;
}

// The result is the item's definition from the database, not the inventory entry. When several
// equipped entries fit the slot, the earliest in the list wins.
const Equipment* PlayerInventoryModule::GetEquipment(EquipmentSlot slot) const {
  const DatabaseModule* database = DatabaseModule::SingletonOrNull();
  if (!database) return nullptr;
  for (const PlayerInventoryItem& item : Items) {
    if (!item.Equipped) continue;
    // The cast gives null for an item that is not equipment, and such an entry is passed over.
    const auto* equipment = dynamic_cast<const Equipment*>(database->GetItem(item.ItemId));
    if (equipment && equipment->EquipmentSlot == slot) return equipment;
  }
  return nullptr;
}

// Returns a copy, so changing it does not change the inventory. Without a match the caller gets a
// default-constructed entry and has to recognise it as such.
PlayerInventoryItem PlayerInventoryModule::GetEquippedItem(ItemIdentifier itemId) const {
  for (const PlayerInventoryItem& item : Items)
    if (item.Equipped && item.ItemId == itemId) return item;
  return {};
}

// Takes out the whole entry whatever its quantity, unlike RemoveFromInventory, which counts units.
bool PlayerInventoryModule::RemoveEntry(const PlayerInventoryItem& entry) {
  SERVER_ONLY_OR(false);
  return Items.Remove(entry);
}

// Unequipped entries stay in the list at their index, so the loop can always advance, but from
// then on they count towards CapacityUsed.
void PlayerInventoryModule::UnequipItemsThatAreTooStrongForPlayer() {
  SERVER_ONLY();
  const DatabaseModule* database = DatabaseModule::SingletonOrNull();
  const auto* stats = GetComponent<PlayerStatsModule>();
  if (!database || !stats) return;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    PlayerInventoryItem item = Items[i];
    if (!item.Equipped) continue;
    const auto* equipment = dynamic_cast<const Equipment*>(database->GetItem(item.ItemId));
    // An equal level is enough: at level 10, an item requiring 10 stays on and one requiring 11
    // comes off.
    if (!equipment || equipment->RequiredLevel <= stats->Level) continue;
    item.Equipped = false;
    Items.Set(i, item);
  }
}

void PlayerInventoryModule::DropItems(float chance) {
  SERVER_ONLY();
  if (chance <= 0) return;
  engine::Log::Info("{} would drop items with chance {}%: death drops come with the ground items",
                    gameObject().name(), chance);
}

bool PlayerInventoryModule::LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error) {
  SERVER_ONLY_OR(false);
  // Entries are gathered here first, so that a malformed identifier found late in the record
  // leaves both the capacity and the list as they were.
  std::vector<PlayerInventoryItem> items;
  items.reserve(record.Inventory.size());
  for (std::size_t i = 0; i < record.Inventory.size(); ++i) {
    const ApiPlayerInventoryResult& saved = record.Inventory[i];
    const std::optional<engine::Guid> id = engine::Guid::TryParse(saved.Id);
    if (!id) {
      error = "inventory entry " + std::to_string(i) + " has the malformed identifier '" +
              saved.Id + "'";
      return false;
    }
    items.push_back(
        PlayerInventoryItem{.Id = *id,
                            .ItemId = static_cast<ItemIdentifier>(saved.ItemId),
                            .StarRankId = static_cast<StarRankIdentifier>(saved.StarRankId),
                            .Quantity = saved.Quantity,
                            .Level = saved.Level,
                            .Experience = saved.Experience,
                            .Timestamp = saved.Timestamp,
                            .Equipped = saved.Equipped});
  }
  SetInventoryCapacity(record.Player.InventoryCapacity);
  // Entries are appended without clearing the list, so this expects an inventory that is still
  // empty.
  for (const PlayerInventoryItem& item : items) AddLoadedItem(item);
  return true;
}

void PlayerInventoryModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  record.InventoryCapacity = InventoryCapacity;
  // Whatever the record held before is replaced, so repeated writes do not pile up entries.
  record.Inventory.clear();
  record.Inventory.reserve(Items.size());
  // The backend keeps its own entry identifiers.
  for (const PlayerInventoryItem& item : Items) {
    record.Inventory.push_back(
        ApiPlayerInventoryResource{.ItemId = static_cast<int32_t>(item.ItemId),
                                   .ItemName = ToString(item.ItemId),
                                   .Quantity = item.Quantity,
                                   .Equipped = item.Equipped,
                                   .StarRankId = static_cast<int32_t>(item.StarRankId),
                                   .Level = item.Level,
                                   .Experience = item.Experience,
                                   .Timestamp = item.Timestamp});
  }
}

void PlayerInventoryModule::OnInventoryCapacity(int32_t, int32_t) { RebuildInventorySlots(); }

bool PlayerInventoryModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                     std::string& error) {
  return LoadFromRecord(loaded, error);
}

void PlayerInventoryModule::SaveTo(ApiSavePlayerResource& record) const {
  WriteToSaveRecord(record);
}

// Gives an index instead of an entry so that ConsumeAmmo can write back or remove in place. The
// index holds only until the list changes.
int32_t PlayerInventoryModule::FirstEquippedOfType(EquipmentType type) const {
  const DatabaseModule* database = engine().FindSingleton<DatabaseModule>();
  if (!database) return -1;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (!Items[i].Equipped) continue;
    const auto* equipment = dynamic_cast<const Equipment*>(database->GetItem(Items[i].ItemId));
    if (equipment && equipment->EquipmentType == type) return static_cast<int32_t>(i);
  }
  return -1;
}

// Stacks are not summed: with equipped stacks of 3 and 50 of one type, in that order, the answer
// is 3.
int32_t PlayerInventoryModule::GetAmmoQuantity(EquipmentType ammoType) const {
  const int32_t index = FirstEquippedOfType(ammoType);
  return index < 0 ? 0 : Items[static_cast<std::size_t>(index)].Quantity;
}

bool PlayerInventoryModule::ConsumeAmmo(EquipmentType ammoType, int32_t quantity) {
  SERVER_ONLY_OR(false);
  // This comes before the lookup, so it succeeds even with nothing of the type equipped.
  if (ammoType == EquipmentType::Any || quantity == 0) return true;
  const int32_t index = FirstEquippedOfType(ammoType);
  // A negative quantity is refused because subtracting it would add units.
  if (index < 0 || quantity < 0) return false;
  const auto at = static_cast<std::size_t>(index);
  PlayerInventoryItem item = Items[at];
  // Only the first stack is drawn on: asking for 5 when it holds 3 fails and takes nothing, even
  // if a later stack has more.
  if (item.Quantity < quantity) return false;
  item.Quantity -= quantity;
  if (item.Quantity == 0)
    Items.RemoveAt(at);
  else
    Items.Set(at, item);
  return true;
}

}  // namespace game
