#pragma once
#include <cstdint>

#include "game/core/definitions/Item.h"

namespace game {

// A potion restores a random share of its power, from 70 % up to all of it.
class Potion : public Item {
 public:
  int32_t RecoveryPower = 0;
  EffectIdentifier RecoveryEffectId = EffectIdentifier::None;

  // Always used. Draws from the current engine's random source.
  bool UseOnServer(PlayerContext& player) const override;
  std::string BuildDescription(const Translate& translate,
                               const DatabaseModule& database) const override;

  // The bounds of the amount restored, both included.
  int32_t MinRecovery() const;
  int32_t MaxRecovery() const;

 protected:
  virtual void Restore(PlayerContext& player, int32_t amount) const = 0;
};

class HealthPotion : public Potion {
 protected:
  void Restore(PlayerContext& player, int32_t amount) const override;
};

class ManaPotion : public Potion {
 protected:
  void Restore(PlayerContext& player, int32_t amount) const override;
};

class StaminaPotion : public Potion {
 protected:
  void Restore(PlayerContext& player, int32_t amount) const override;
};

}  // namespace game
