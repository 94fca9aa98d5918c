/*
 * Tests a class against a reward's class list with a linear search.
 */
#include "game/core/definitions/Reward.h"

#include <algorithm>

namespace game {

bool Reward::IsFor(PlayerClassIdentifier playerClass) const {
  return ClassId.empty() || std::find(ClassId.begin(), ClassId.end(), playerClass) != ClassId.end();
}

}  // namespace game
