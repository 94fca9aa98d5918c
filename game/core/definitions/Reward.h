#pragma once
#include <cstdint>
#include <vector>

#include "game/core/Identifiers.h"

namespace game {

// One line of the loot a quest or hunt gives.
struct Reward {
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  std::vector<PlayerClassIdentifier> ClassId;  // the classes it is meant for; empty: every class
  int32_t Quantity = 0;

  bool IsFor(PlayerClassIdentifier playerClass) const;
};

}  // namespace game
