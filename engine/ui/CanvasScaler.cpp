/*
 * Turns a screen size into a canvas scale; each accepted setting marks the Canvas found beside it
 * for a new layout.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
  mode_ = mode;
  Changed();
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  // Keeps both divisors in ScaleFor above zero; a bad size leaves the old one in place.
  if (resolution.x <= 0 || resolution.y <= 0) return;
  referenceResolution_ = resolution;
  Changed();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  Changed();
}

void CanvasScaler::SetScaleFactor(float scale) {
  if (scale <= 0) return;
  scaleFactor_ = scale;
  Changed();
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  if (screen.x <= 0 || screen.y <= 0) return 1;
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  // With reference 1920x1080, match 0.5 and a 3840x1080 screen the logs are 1 and 0, so the scale
  // is 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

void CanvasScaler::Changed() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetLayoutDirty();
}

}  // namespace engine::ui
