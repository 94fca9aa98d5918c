#pragma once
#include <cstdint>
#include <vector>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Reward.h"

namespace game {

// A hunting task: kill a number of one monster for experience and loot.
struct Hunt {
  HuntIdentifier HuntId = HuntIdentifier::None;
  MonsterIdentifier MonsterId = MonsterIdentifier::None;
  int32_t Quantity = 0;
  int32_t Experience = 0;
  std::vector<Reward> Rewards;
};

}  // namespace game
