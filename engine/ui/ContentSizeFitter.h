#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

// Sizes its own node to its content's minimum or preferred size along each axis it is told to
// fit (a tooltip to its text, a list to its rows). A layout group above that controls the node's
// size wins over it.
class ContentSizeFitter final : public Component {
 public:
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void SetHorizontalFit(FitMode mode);
  void SetVerticalFit(FitMode mode);
  FitMode fit(int axis) const { return fit_[axis]; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* rect_ = nullptr;
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine::ui
