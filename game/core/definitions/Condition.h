#pragma once
#include <string>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace game {

// The fields shared by every condition definition; the condition kinds build on it.
class Condition {
 public:
  virtual ~Condition() = default;

  ConditionIdentifier ConditionId = ConditionIdentifier::Burning;
  std::string Icon;  // picture asset path
  std::string Name;  // translation keys
  std::string Description;
  float IntervalDuration = 0;   // seconds between activations
  float ConditionDuration = 0;  // seconds in all
  EffectIdentifier EffectId = EffectIdentifier::None;
  engine::Color EffectColor{1, 1, 1, 1};
};

}  // namespace game
