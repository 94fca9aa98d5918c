/*
 * Converts points between world units, output pixels and viewport shares for an orthographic view.
 * pixelRect turns the Viewport share into whole pixels, and the pixel scale, the aspect and the
 * screen conversions build on it, while the conversions between world and viewport go through
 * WorldBounds. Nothing is cached, so a new size, position or target shows in the next call.
 * Enabling the component enters it in the RenderWorld, whose window gives the output size when
 * there is no target texture.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine::render {

int Camera::outputWidth() const {
  if (TargetTexture) return TargetTexture->width();
  // With neither a target nor a world the size is 0; aspect and pixelsPerUnit then fall back to 1.
  return world_ ? world_->window().width() : 0;
}

int Camera::outputHeight() const {
  if (TargetTexture) return TargetTexture->height();
  return world_ ? world_->window().height() : 0;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(outputWidth());
  const float h = static_cast<float>(outputHeight());
  // Whole pixels, so that side-by-side viewports share their edges.
  const float x0 = std::round(Viewport.x * w);
  const float y0 = std::round(Viewport.y * h);
  // The far edge is rounded, not the width: on 101 pixels two halves meet at round(50.5) = 51 and
  // get 51 and 50 pixels.
  const float x1 = std::round((Viewport.x + Viewport.width) * w);
  const float y1 = std::round((Viewport.y + Viewport.height) * h);
  return {x0, y0, x1 - x0, y1 - y0};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1;
}

float Camera::pixelsPerUnit() const {
  const Rect r = pixelRect();
  // The view is twice OrthographicSize high: size 5 on 1080 pixels gives 1080 / 10 = 108. The
  // fallback of 1 keeps ScreenToWorldPoint from dividing by zero.
  return OrthographicSize > 0 && r.height > 0 ? r.height / (2 * OrthographicSize) : 1;
}

Rect Camera::WorldBounds() const {
  const Vector2 center = transform().position();
  const float halfHeight = OrthographicSize;
  const float halfWidth = OrthographicSize * aspect();
  return {center.x - halfWidth, center.y - halfHeight, halfWidth * 2, halfHeight * 2};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  const Vector3 center = transform().position();
  const float ppu = pixelsPerUnit();
  // screen.z is not used; the result lies at the camera's own z.
  return {center.x + (screen.x - r.x - r.width * 0.5f) / ppu,
          center.y + (screen.y - r.y - r.height * 0.5f) / ppu, center.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Rect r = pixelRect();
  const Vector3 center = transform().position();
  const float ppu = pixelsPerUnit();
  return {r.x + r.width * 0.5f + (world.x - center.x) * ppu,
          r.y + r.height * 0.5f + (world.y - center.y) * ppu, world.z - center.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Rect b = WorldBounds();
  return {b.width > 0 ? (world.x - b.x) / b.width : 0,
          b.height > 0 ? (world.y - b.y) / b.height : 0, world.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Rect b = WorldBounds();
  return {b.x + viewport.x * b.width, b.y + viewport.y * b.height,
          transform().position().z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0,
          r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// Goes on past tagged objects whose camera is missing or disabled, and returns the first usable
// one.
Camera* Camera::Main(const Engine& engine) {
  for (GameObject* object : engine.FindGameObjectsWithTag(kMainCameraTag))
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
      return camera;
  return nullptr;
}

void Camera::OnEnable() {
  if (auto* world = engine().FindSubsystem<RenderWorld>()) world->Add(*this);
}

void Camera::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine::render
