#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::input {

enum class TouchPhase : int32_t {
  Began = 0,
  Moved = 1,
  Stationary = 2,
  Ended = 3,
  Canceled = 4,
};

// One finger on the screen as this frame sees it.
struct Touch {
  int32_t fingerId = -1;
  Vector2 position;
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine::input
