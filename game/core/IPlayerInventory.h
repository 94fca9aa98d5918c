#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace game {

class Equipment;
struct PlayerInventoryItem;

// What the player's core components need of the character's items: the starter equipment of a
// class change, the gems of a revive, and what death and a lost level do to the equipment.
class IPlayerInventory {
 public:
  virtual ~IPlayerInventory() = default;
  // Server: appends one unequipped entry; false and no entry for a refused quantity or level.
  virtual bool AddToInventory(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t level,
                              int64_t experience, int32_t quantity, bool showInSystemChat) = 0;
  // Server: marks the entry at the index equipped.
  virtual void EquipFromIndexOnServer(int32_t index) = 0;
  virtual int32_t ItemCount() const = 0;

  // Server: removes that many units of the matching entries and answers true, or removes nothing
  // and answers false when fewer are held.
  virtual bool RemoveFromInventory(ItemIdentifier itemId, int32_t quantity,
                                   StarRankIdentifier starRankId, int32_t level,
                                   int64_t experience) = 0;
  // Units held of the entries that match all four, on either side (the client's revive popup).
  virtual int64_t GetQuantity(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t level,
                              int64_t experience) const = 0;
  // The definition worn in the slot, or null.
  virtual const Equipment* GetEquipment(EquipmentSlot slot) const = 0;
  // The first equipped entry of the item, or an empty entry (item None).
  virtual PlayerInventoryItem GetEquippedItem(ItemIdentifier itemId) const = 0;
  // Server: removes the entry equal to this one; false when there is none.
  virtual bool RemoveEntry(const PlayerInventoryItem& entry) = 0;
  // Server: unequips every worn item whose required level is above the character's level.
  virtual void UnequipItemsThatAreTooStrongForPlayer() = 0;
  // Server, at death: each droppable entry drops with the chance in percent.
  virtual void DropItems(float chance) = 0;
  // Server, at a monster kill: every equipped, non-stackable entry gains one experience.
  virtual void AddKillExperienceToEquippedItems() {}
};

}  // namespace game
