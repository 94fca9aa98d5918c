#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace game {

// What the player component needs of the character's items: the starter equipment of a class
// change is added and equipped through it.
class IPlayerInventory {
 public:
  virtual ~IPlayerInventory() = default;
  // Server: appends one unequipped entry; false and no entry for a refused quantity or level.
  virtual bool AddToInventory(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t level,
                              int64_t experience, int32_t quantity, bool showInSystemChat) = 0;
  // Server: marks the entry at the index equipped.
  virtual void EquipFromIndexOnServer(int32_t index) = 0;
  virtual int32_t ItemCount() const = 0;
};

}  // namespace game
