#pragma once
#include "game/core/definitions/Item.h"

namespace game {

// Takes the character back to its respawn spot, unless a logout block runs.
class TeleportScroll : public Item {
 public:
  static constexpr const char* kDefaultRespawnSpot = "default_respawn_spot";

  EffectIdentifier TeleportEffectId = EffectIdentifier::None;

  bool UseOnServer(PlayerContext& player) const override;
};

}  // namespace game
