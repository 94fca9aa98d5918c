#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Sets its canvas's scale factor from the screen's size: constant (the scale factor as set), or
// scaled so that the reference resolution fills the screen, matching its width (match 0), its
// height (match 1) or a blend of the two in between (taken in log space, so that half way
// between a screen twice as wide and one half as high gives 1).
class CanvasScaler final : public Component {
 public:
  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float scale);

  // The canvas's scale factor for a screen of this size.
  float ScaleFor(Vector2 screen) const;

 private:
  void Changed();

  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{1920, 1080};
  float match_ = 0;
  float scaleFactor_ = 1;
};

}  // namespace engine::ui
