#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace game {

// The look and the boosts of one star rank of items and sigils.
struct StarRank {
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  std::string Frame;  // picture asset paths
  std::string Background;
  engine::Color BackgroundColor{1, 1, 1, 1};
  engine::Color FrameColor{1, 1, 1, 1};
  float ItemBoostRate = 0;
  float SigilBoostPercent = 0;
  int32_t MaxItemLevel = 0;
  int32_t MaxItemRuneSlots = 0;
};

// A star rank as the interface shows it.
struct StarRankData {
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  std::string StarRankName;
  std::string Frame;
  std::string Background;
  engine::Color BackgroundColor{1, 1, 1, 1};
  float BoostPercent = 0;
};

}  // namespace game
