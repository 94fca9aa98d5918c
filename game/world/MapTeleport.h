#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Identifiers.h"

namespace game {

// A map teleport: walking into its trigger area takes the player to the spot of that name. The
// walk-in itself (keys and the server teleport) comes with the map actions; the teleport
// validator reads the jump it allows.
class MapTeleport final : public engine::Component {
 public:
  std::string destinationSpot;
  ItemIdentifier requiredKeyItemId = ItemIdentifier::None;
  int32_t requiredKeyItemQuantity = 0;
  bool consumeKey = false;
};

}  // namespace game
