/*
 * Brings stored numbers into usable ranges: frame limit and volume go to the nearest bound, step
 * choices fall back to a default.
 */
#include "game/client/PreferenceLimits.h"

#include <algorithm>
#include <cmath>

namespace game {

int32_t PreferenceLimits::FrameLimit(int32_t stored) {
  return std::clamp(stored, MinFpsLimit, MaxFpsLimit);
}

float PreferenceLimits::Volume(float stored) {
  // NaN fails both comparisons in std::clamp and would pass through it unchanged.
  if (std::isnan(stored)) return 0.0f;
  return std::clamp(stored, 0.0f, 1.0f);
}

int32_t PreferenceLimits::HudSizeStep(int32_t stored) {
  return stored >= 0 && stored < HudSizeSteps ? stored : HudSizeSteps / 2;
}

game::CameraDistance PreferenceLimits::CameraDistanceStep(int32_t stored) {
  switch (stored) {
    case static_cast<int32_t>(CameraDistance::Close):
    case static_cast<int32_t>(CameraDistance::Far):
      return static_cast<CameraDistance>(stored);
    default:
      return CameraDistance::Medium;
  }
}

}  // namespace game
