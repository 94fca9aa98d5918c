#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "game/core/IStatsFeedback.h"

namespace engine {
class Engine;
}

namespace game {

// The client's side of a character's statistics: blood pools, the phone's pulse, floating
// texts, the level-up effect, the death pose and standing up again. Blood and vibration follow
// the player's preferences; effects and texts come from their definitions, so a client without
// the content database or an effect spawner shows none of them but still poses the character.
class StatsFeedbackPresenter final : public engine::Subsystem, public IStatsFeedback {
 public:
  static constexpr float kPulseStrength = 0.5f;  // a medium pulse
  static constexpr float kPulseSeconds = 0.1f;

  // Made and registered as the engine's statistics feedback on first use.
  static StatsFeedbackPresenter& Of(engine::Engine& engine);
  explicit StatsFeedbackPresenter(engine::Engine& engine);
  ~StatsFeedbackPresenter() override;

  void Show(PlayerStatsModule& player, const StatsFeedback& feedback) override;

  // `pattern` with each "{i}" replaced by args[i].
  static std::string FillArguments(std::string_view pattern, const std::vector<std::string>& args);

 private:
  void BloodPool(PlayerStatsModule& player, bool big);
  void Pulse();
  void FloatingText(PlayerStatsModule& player, const StatsFeedback& feedback);
  void LevelUp(PlayerStatsModule& player);
  void Died(PlayerStatsModule& player);
  void Revived(PlayerStatsModule& player);

  engine::Engine& engine_;
};

}  // namespace game
