#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class PlayerGuildModule;
class PlayerMarketModule;
class PlayerModule;
class PlayerPremiumModule;
class PlayerStatsModule;
class PlayerTitleModule;

// Eases a health bar (or any display slider) toward its value: a twentieth of a second closes
// most of the gap, and a value already there is left alone.
void AnimateAndUpdateSliderValue(engine::ui::Slider& slider, float value, float deltaTime);

// The name, staff tag, level, title and guild lines and the eased health bar above a character,
// on every client; hidden while the character's market runs. It only reads the player object.
class PlayerLocalHudModule final : public engine::Component {
 public:
  static constexpr double kRefreshInterval = 0.25;

  engine::Ref<engine::ui::Slider> healthBar;
  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> staffTagText;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Text> titleAndGuildText;
  // The whole display, below this component's object (hiding it must not stop the refresh).
  engine::Ref<engine::GameObject> group;
  engine::Ref<engine::ui::Image> levelBadge;
  engine::Ref<engine::ui::Image> healthFill;
  engine::Color normalNameColor{1, 1, 1, 1};
  engine::Color normalHealthColor{1, 0, 0, 1};
  engine::Color normalLevelBadgeColor{1, 1, 1, 1};
  engine::Color premiumNameColor{1, 0.84f, 0, 1};
  engine::Color premiumHealthColor{1, 0.84f, 0, 1};
  engine::Color premiumLevelBadgeColor{1, 0.84f, 0, 1};

  // Refreshes the texts and colours now.
  void Refresh();

 protected:
  void Awake() override;
  void Update() override;

 private:
  const PlayerModule* player_ = nullptr;
  const PlayerStatsModule* stats_ = nullptr;
  const PlayerGuildModule* guild_ = nullptr;
  const PlayerTitleModule* title_ = nullptr;
  const PlayerMarketModule* market_ = nullptr;
  const PlayerPremiumModule* premium_ = nullptr;
  double lastUpdateTime_ = -1e9;
};

}  // namespace game
