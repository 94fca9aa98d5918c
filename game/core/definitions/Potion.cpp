/*
 * Using a potion draws a random amount between the two bounds, hands it to the subclass's Restore,
 * which picks the statistic to raise, and then shows the effect to observers. The description
 * shows the full power, not the range.
 */
#include "game/core/definitions/Potion.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/text/TextFormat.h"
#include "game/core/definitions/PlayerContext.h"

namespace game {

int32_t Potion::MinRecovery() const {
  return engine::RoundToInt(0.7f * static_cast<float>(RecoveryPower));
}

int32_t Potion::MaxRecovery() const {
  return engine::RoundToInt(static_cast<float>(RecoveryPower));
}

bool Potion::UseOnServer(PlayerContext& player) const {
  // A power of 50 gives bounds 35 and 50, drawn with Range(35, 51) so that 50 can come up. At the
  // largest int32_t, max + 1 would overflow, so max is then used without a draw.
  const int32_t min = MinRecovery();
  const int32_t max = MaxRecovery();
  // The engine's integer range excludes its upper bound.
  const int32_t amount = max == std::numeric_limits<int32_t>::max()
                             ? max
                             : engine::Engine::Current().random().Range(min, max + 1);
  Restore(player, amount);
  player.Core.RpcShowEffect(RecoveryEffectId);
  return true;
}

std::string Potion::BuildDescription(const Translate& translate,
                                     const DatabaseModule& /*database*/) const {
  return engine::text::TextFormat::Format("{0}: <color=orange>{1:0}</color>",
                                          {translate("recovery_power"), RecoveryPower}) +
         DescriptionTail(translate);
}

void HealthPotion::Restore(PlayerContext& player, int32_t amount) const {
  player.Stats.AddToHealth(amount);
}

void ManaPotion::Restore(PlayerContext& player, int32_t amount) const {
  player.Stats.AddToMana(amount);
}

void StaminaPotion::Restore(PlayerContext& player, int32_t amount) const {
  player.Stats.AddToStamina(amount);
}

}  // namespace game
