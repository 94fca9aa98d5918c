#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Client: what a monster shows besides its skin. Drives the skin's walk and idle from the
// movement, hides it while the monster is invisible, and keeps the overhead display (health
// bar, name, champion title) and the minimap point, both shown exactly while it is alive.
class MonsterPresentationModule final : public engine::Component {
 public:
  static constexpr float idleAfter = 0.05f;
  static constexpr float healthBarSpeed = 20.0f;
  static constexpr float textInterval = 1.0f;

  float healthBar = 1;  // 0..1, moving towards the health
  std::string nameText;
  std::string titleText;
  bool hudShown = true;
  bool minimapPointShown = true;

  void OnMessage(std::string_view name) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  double lastMoveTime_ = -1e9;
  double lastTextTime_ = -1e9;
  bool server_ = false;
};

}  // namespace game
