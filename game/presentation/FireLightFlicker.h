#pragma once
#include "engine/core/Component.h"

namespace engine::render {
class Light2D;
}

namespace game {

// A torch or fire: its point light's radii wander smoothly between their bounds.
class FireLightFlicker final : public engine::Component {
 public:
  float flickerSpeed = 5;
  float innerRadiusMin = 0.4f;
  float innerRadiusMax = 0.6f;
  float outerRadiusMin = 1;
  float outerRadiusMax = 1.3f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::render::Light2D* light_ = nullptr;
};

}  // namespace game
