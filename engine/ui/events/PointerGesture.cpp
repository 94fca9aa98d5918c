/*
 * Tracks one press from down to up and decides when it becomes a drag; a separate function turns a
 * stick offset into axes.
 */
#include "engine/ui/events/PointerGesture.h"

#include <algorithm>

namespace engine::ui {

void PointerGesture::Press(Vector2 position, double time) {
  pressPosition_ = position;
  pressTime_ = time;
  pressed_ = true;
  dragging_ = false;
}

bool PointerGesture::Move(Vector2 position, float threshold) {
  if (!pressed_ || dragging_) return false;
  const float limit = std::max(threshold, 0.0f);
  // Reaching the limit is enough: with threshold 10, a move of (6, 8) gives 100 against 100 and
  // starts the drag.
  if ((position - pressPosition_).SqrMagnitude() < limit * limit) return false;
  dragging_ = true;
  return true;
}

void PointerGesture::Release() {
  pressed_ = false;
  dragging_ = false;
}

double PointerGesture::HeldFor(double now) const {
  return pressed_ ? std::max(0.0, now - pressTime_) : 0.0;
}

bool PointerGesture::HoldReached(double now, double seconds) const {
  return pressed_ && !dragging_ && HeldFor(now) > seconds;
}

Vector2 JoystickAxes(Vector2 offset, float radius, float deadZone) {
  if (!(radius > 0)) return {};
  Vector2 axes = offset / radius;
  const float length = axes.Magnitude();
  if (!(length > std::clamp(deadZone, 0.0f, 1.0f)) || !std::isfinite(length)) return {};
  // Past the rim only the direction counts: offset (30, 40) with radius 25 gives (1.2, 1.6),
  // length 2, and so (0.6, 0.8).
  if (length > 1) axes = axes / length;
  return {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
}

}  // namespace engine::ui
