#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutElement::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
}

void LayoutElement::OnEnable() {
  if (!rect_->element_) rect_->element_ = this;
  rect_->SetDirty();
}

void LayoutElement::OnDisable() {
  if (rect_->element_ == this) rect_->element_ = nullptr;
  rect_->SetDirty();
}

void LayoutElement::Changed() {
  if (rect_) rect_->SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
  ignoreLayout_ = ignore;
  Changed();
}

void LayoutElement::SetMinSize(float width, float height) {
  min_[0] = width;
  min_[1] = height;
  Changed();
}

void LayoutElement::SetPreferredSize(float width, float height) {
  preferred_[0] = width;
  preferred_[1] = height;
  Changed();
}

void LayoutElement::SetFlexibleSize(float width, float height) {
  flexible_[0] = width;
  flexible_[1] = height;
  Changed();
}

}  // namespace engine::ui
