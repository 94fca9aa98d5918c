#pragma once
#include <cstdint>

#include "game/core/definitions/Item.h"

namespace game {

class Food : public Item {
 public:
  int32_t FoodPower = 0;  // food units, which are seconds
  EffectIdentifier UsageEffectId = EffectIdentifier::None;

  // Refused, with a notice to the owner, when it would fill the character past the maximum.
  bool UseOnServer(PlayerContext& player) const override;
  std::string BuildDescription(const Translate& translate,
                               const DatabaseModule& database) const override;
};

}  // namespace game
