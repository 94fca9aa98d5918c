#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace game {

// An offer of a gold-coin shop.
struct GameShopItem {
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t GoldCoinsPrice = 0;  // per pack
  int32_t PackSize = 0;
};

// An offer of the gem shop.
struct PremiumShopItem {
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t GemPrice = 0;  // per pack
  int32_t PackSize = 0;
};

}  // namespace game
