#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// What the inventory's pickup rule needs of an item lying on the ground (server).
class IGroundItem {
 public:
  virtual ~IGroundItem() = default;
  virtual ItemIdentifier GroundItemId() const = 0;
  virtual StarRankIdentifier GroundStarRankId() const = 0;
  virtual int32_t GroundQuantity() const = 0;
  virtual bool IsCollected() const = 0;
  virtual void SetCollected() = 0;
  // The player the item is reserved for, or null once anybody may take it.
  virtual engine::GameObject* ReservedFor() const = 0;
  // Removes the object from every client.
  virtual void DestroyItemObject() = 0;
};

}  // namespace game
