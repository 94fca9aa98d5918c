#pragma once
#include <cstdint>

namespace game {

// The maxima of a character's health, mana and stamina, on both sides; the statistics hold their
// values within them. The attributes component computes them from level, class and boosts.
class IVitalMaxima {
 public:
  virtual ~IVitalMaxima() = default;
  virtual int32_t MaxHealth() const = 0;
  virtual int32_t MaxMana() const = 0;
  virtual int32_t MaxStamina() const = 0;
};

}  // namespace game
