#pragma once
#include <cstdint>

namespace engine::ui {

// Where content sits in its box: rows top, middle, bottom; columns left, centre, right.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The share of the free space before the content along an axis (0 horizontal: left 0, centre
// 0.5, right 1; 1 vertical: top 0, middle 0.5, bottom 1).
inline float AlignmentShare(TextAnchor anchor, int axis) {
  const int value = static_cast<int>(anchor);
  return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

}  // namespace engine::ui
