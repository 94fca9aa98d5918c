/*
 * Tests the light's circle against the main camera's rectangle every frame and switches the light
 * by the result. On a server without a client the whole object is destroyed at wake-up.
 */
#include "game/presentation/LightVisibility.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/SideGuards.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"

namespace game {

void LightVisibility::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  light_ = GetComponent<engine::render::Light2D>();
}

void LightVisibility::Update() {
  if (!light_) return;
  const auto* camera = engine::render::Camera::Main(gameObject().engine());
  bool visible = false;
  if (camera) {
    const auto view = camera->WorldBounds();
    const auto at = gameObject().transform().position();
    // The 0 keeps a negative radius from turning into a positive reach once squared.
    const float radius = std::max({light_->OuterRadius, light_->InnerRadius, 0.0f});
    // The nearest point of the view to the light lies within its radius.
    const float nx = std::clamp(at.x, view.x, view.x + view.width);
    // Inside the view's span an axis adds no distance. For a view from x = 0 to 10 and a light at
    // x = 12 level with it, dx is 2 and dy is 0, so radius 2 counts as visible and 1.9 does not.
    const float ny = std::clamp(at.y, view.y, view.y + view.height);
    const float dx = at.x - nx;
    const float dy = at.y - ny;
    visible = dx * dx + dy * dy <= radius * radius;
  }
  if (light_->enabled() != visible) light_->SetEnabled(visible);
}

}  // namespace game
