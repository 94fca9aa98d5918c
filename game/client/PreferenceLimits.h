#pragma once
#include <cstdint>

#include "game/core/Identifiers.h"

namespace game {

// The ranges in which stored preferences are applied. The file may be edited by hand, so each
// value is mapped where it takes effect: a frame limit of 0 would mean "no limit" to the frame
// loop, a volume of 7 would overdrive the mixer.
struct PreferenceLimits final {
  PreferenceLimits() = delete;

  static constexpr int32_t MinFpsLimit = 15;
  static constexpr int32_t MaxFpsLimit = 240;
  static constexpr int32_t HudSizeSteps = 5;

  // Into MinFpsLimit..MaxFpsLimit.
  static int32_t FrameLimit(int32_t stored);
  // Into 0..1; not a number gives 0.
  static float Volume(float stored);
  // Outside the table: the middle step (2).
  static int32_t HudSizeStep(int32_t stored);
  // Outside the enumeration: Medium.
  static game::CameraDistance CameraDistanceStep(int32_t stored);
};

}  // namespace game
