#pragma once
#include "engine/core/Component.h"

namespace engine::render {
class Light2D;
}

namespace game {

// Switches its light off while no part of it, out to its outer radius, is in the main camera's
// view, so only visible lights cost drawing. Off without a main camera.
class LightVisibility final : public engine::Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::render::Light2D* light_ = nullptr;
};

}  // namespace game
