#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Client only: fades a sprite from one colour to another over half a second (a hit flash back to
// the normal colour). `color` stands for the sprite's colour; the sprite drawing reads it. On the
// server the component removes itself.
class SpriteColorModule final : public engine::Component {
 public:
  static constexpr float transitionInterval = 0.5f;

  engine::Color color{1, 1, 1, 1};
  engine::Color startColor{1, 1, 1, 1};
  engine::Color targetColor{1, 1, 1, 1};
  bool inTransition = false;
  float transitionTime = 0;

  // Towards the sprite's current colour.
  void StartColorTransition(engine::Color start);
  // Ignored while a transition runs.
  void StartColorTransition(engine::Color start, engine::Color target);
  // Where a running transition ends.
  void UpdateTargetColor(engine::Color target) { targetColor = target; }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
