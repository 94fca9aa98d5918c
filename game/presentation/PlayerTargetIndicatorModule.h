#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerCombatModule;

// What the local player's targets look like: the main target's "MainTarget Indicator" child
// in the colour of its relation to the player, the secondary target's "SecondaryTarget
// Indicator", and on desktops the hint naming the "Action" key.
class PlayerTargetIndicatorModule final : public engine::Component {
 public:
  static constexpr const char* kMainIndicator = "MainTarget Indicator";
  static constexpr const char* kSecondaryIndicator = "SecondaryTarget Indicator";
  static constexpr float colorInterval = 0.25f;
  static constexpr engine::Color kRed{1, 0.21f, 0.21f, 1};
  static constexpr engine::Color kGreen{0.35f, 1, 0.27f, 1};
  static constexpr engine::Color kYellow{0.98f, 0.9f, 0.014f, 1};

  // Monster red; a member of the own party green; another player red with PvP on, else
  // yellow; anything else white.
  static engine::Color IndicatorColor(const engine::GameObject& player,
                                      const engine::GameObject& target);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnMainTarget(engine::GameObject* target);
  void OnSecondaryTarget(engine::GameObject* target);
  void Recolor();

  PlayerCombatModule* combat_ = nullptr;
  engine::Ref<engine::GameObject> shownMain_;
  engine::Ref<engine::GameObject> shownSecondary_;
  bool hadMain_ = false;
  bool hadSecondary_ = false;
  double nextColor_ = 0;
};

}  // namespace game
