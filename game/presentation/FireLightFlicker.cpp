/*
 * Samples one noise value per frame and maps it onto both radii of the light on the same object,
 * so inner and outer swell and shrink together. On a server without a client, waking destroys the
 * whole object instead.
 */
#include "game/presentation/FireLightFlicker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"
#include "engine/render/Light2D.h"
#include "game/presentation/PerlinNoise.h"

namespace game {

void FireLightFlicker::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  light_ = GetComponent<engine::render::Light2D>();
}

void FireLightFlicker::Update() {
  if (!light_ || !light_->enabled()) return;
  const auto clock = static_cast<float>(gameObject().engine().time().time);
  // The noise may stray outside 0 to 1, so the clamp keeps the radii within their bounds. With the
  // default bounds, n = 0.5 gives radii 0.5 and 1.15.
  const float n = std::clamp(PerlinNoise(clock * flickerSpeed, 0), 0.0f, 1.0f);
  light_->InnerRadius = innerRadiusMin + n * (innerRadiusMax - innerRadiusMin);
  light_->OuterRadius = outerRadiusMin + n * (outerRadiusMax - outerRadiusMin);
}

}  // namespace game
