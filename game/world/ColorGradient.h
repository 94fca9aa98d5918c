#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// Colours over 0..1 (the day-night clock's fraction of the day): linear between its keys, the
// first and last key's colour before and after them.
struct ColorGradient {
  struct Key {
    float time = 0;
    engine::Color color;
  };
  std::vector<Key> keys;

  engine::Color Evaluate(float time) const;
  // What is wrong with the keys: none, a time outside 0..1 or not after the one before, a channel
  // outside 0..1. Empty when it is usable.
  std::vector<std::string> Problems() const;
};

}  // namespace game
