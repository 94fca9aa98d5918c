/*
 * Keeps a node's RectTransform pointing at the fitter in force, and marks it dirty when that or a
 * fit mode changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
}

void ContentSizeFitter::OnEnable() {
  // The first fitter enabled keeps the slot, and OnDisable clears it only for its holder.
  if (!rect_->fitter_) rect_->fitter_ = this;
  rect_->SetDirty();
}

void ContentSizeFitter::OnDisable() {
  if (rect_->fitter_ == this) rect_->fitter_ = nullptr;
  rect_->SetDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  fit_[0] = mode;
  // Null until Awake; a mode set earlier is kept, and OnEnable marks the rectangle.
  if (rect_) rect_->SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  fit_[1] = mode;
  if (rect_) rect_->SetDirty();
}

}  // namespace engine::ui
