/*
 * Checks how a press turns into a drag or a hold, and how a joystick offset becomes axes. Times
 * and positions are passed in by hand, so no clock or device takes part.
 */
#include "engine/ui/events/PointerGesture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::ui {
namespace {

TEST(PointerGesture, ADragBeginsOnceWhenThePressTravelsPastTheThreshold) {
  PointerGesture gesture;
  EXPECT_FALSE(gesture.Move({50, 50}));  // not pressed
  gesture.Press({100, 100}, 1.0);
  EXPECT_FALSE(gesture.Move({106, 107}));  // 9.2 px
  EXPECT_TRUE(gesture.Move({106, 108}));   // 10 px
  EXPECT_FALSE(gesture.Move({200, 200}));  // already dragging
  EXPECT_TRUE(gesture.dragging());
  gesture.Release();
  EXPECT_FALSE(gesture.dragging());
}

// The hold time counts from the press at 2.0, so 2.69 is just short of 0.7 and 2.71 just past it.
TEST(PointerGesture, AHoldIsAStillPressLongerThanItsTime) {
  PointerGesture gesture;
  gesture.Press({0, 0}, 2.0);
  EXPECT_FALSE(gesture.HoldReached(2.69, 0.7));
  EXPECT_TRUE(gesture.HoldReached(2.71, 0.7));
  EXPECT_DOUBLE_EQ(gesture.HeldFor(3.0), 1.0);
  gesture.Move({30, 0});
  EXPECT_FALSE(gesture.HoldReached(5.0, 0.7));  // a drag is no hold
  gesture.Release();
  EXPECT_EQ(gesture.HeldFor(9.0), 0.0);
}

struct AxesCase {
  Vector2 offset;
  float deadZone;
  Vector2 axes;
};

// {100, 100} over a radius of 50 is (2, 2), which is shortened to length 1. {4, 0} gives 0.08,
// inside the dead zone, while 0.2 passes unscaled. A NaN offset or a zero radius gives zero axes.
TEST(JoystickAxes, ReadsTheOffsetAsAFractionOfTheRadiusInsideTheUnitCircle) {
  const float d = std::sqrt(0.5f);
  const AxesCase cases[] = {
      {{0, 0}, 0, {0, 0}},    {{25, 0}, 0, {0.5f, 0}},    {{0, -50}, 0, {0, -1}},
      {{0, 300}, 0, {0, 1}},  {{100, 100}, 0, {d, d}},    {{-50, 50}, 0, {-d, d}},
      {{4, 0}, 0.1f, {0, 0}}, {{10, 0}, 0.1f, {0.2f, 0}}, {{NAN, 0}, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    const Vector2 axes = JoystickAxes(c.offset, 50, c.deadZone);
    EXPECT_NEAR(axes.x, c.axes.x, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(axes.y, c.axes.y, 1e-5f) << c.offset.x << "," << c.offset.y;
  }
  EXPECT_EQ(JoystickAxes({10, 10}, 0), Vector2{});
}

}  // namespace
}  // namespace engine::ui
