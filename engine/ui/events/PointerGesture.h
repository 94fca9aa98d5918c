#pragma once
#include "engine/core/Math.h"

namespace engine::ui {

// One pointer's press as the event system reads it: where and when it went down, whether it
// has moved far enough to become a drag, and how long it has been held. Shared by the mouse and
// by each finger, so that a touch held still is a long press and a touch that travels is a drag.
class PointerGesture {
 public:
  // Pixels a press must travel before it is a drag: small enough for a flick, large enough that
  // a tap with a trembling finger stays a tap.
  static constexpr float kDefaultDragThreshold = 10.0f;

  void Press(Vector2 position, double time);
  // Moves the pointer; true exactly once per press, when the move carries it past the
  // threshold from the press position (the drag begins).
  bool Move(Vector2 position, float threshold = kDefaultDragThreshold);
  void Release();

  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }
  Vector2 pressPosition() const { return pressPosition_; }
  double pressTime() const { return pressTime_; }
  // 0 while not pressed.
  double HeldFor(double now) const;
  // Held longer than the given seconds and never dragged: a long press.
  bool HoldReached(double now, double seconds) const;

 private:
  Vector2 pressPosition_;
  double pressTime_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
};

// The on-screen joystick's reading: the stick's offset from the centre of its base, as a
// fraction of the radius, each axis in -1..1 and the whole vector never longer than 1 (pushing
// past the rim points the same way at full strength). Offsets within the dead zone (a fraction
// of the radius) read as rest.
Vector2 JoystickAxes(Vector2 offset, float radius, float deadZone = 0);

}  // namespace engine::ui
