/*
 * Feeds the player by a fixed amount and describes that amount in seconds for the tooltip.
 */
#include "game/core/definitions/Food.h"

#include "engine/text/TextFormat.h"
#include "game/core/GameSettings.h"
#include "game/core/definitions/PlayerContext.h"

namespace game {

// Reaching the maximum exactly is allowed: with 10 units of room, food of power 10 is eaten and
// power 11 is refused. A refusal returns false before food is added or the effect is shown.
bool Food::UseOnServer(PlayerContext& player) const {
  // Summed wide so that an authored power near the limit cannot wrap.
  if (static_cast<int64_t>(player.Stats.Food()) + FoodPower > GameSettings::MaxFood) {
    player.Core.TargetShowFloatingText("you_are_full", engine::Color{1, 1, 1, 1});
    return false;
  }
  player.Stats.AddToFood(FoodPower);
  player.Core.RpcShowEffect(UsageEffectId);
  return true;
}

std::string Food::BuildDescription(const Translate& translate,
                                   const DatabaseModule& /*database*/) const {
  return engine::text::TextFormat::Format("{0}: <color=orange>+{1:0}s</color>",
                                          {translate("food"), FoodPower}) +
         DescriptionTail(translate);
}

}  // namespace game
