#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

float LayoutGroup::OwnSize(const RectTransform& child, int axis) {
  // Anchored to a point, the size delta is the size; stretched, the size last laid out.
  return At(child.anchorMin_, axis) == At(child.anchorMax_, axis) ? At(child.sizeDelta_, axis)
                                                                  : At(child.size_, axis);
}

void LayoutGroup::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
  if (!rect_->group_) rect_->group_ = this;
  rect_->SetDirty();
}

void LayoutGroup::OnDisable() {
  if (rect_->group_ == this) rect_->group_ = nullptr;
  rect_->SetDirty();
}

void LayoutGroup::Changed() {
  if (rect_) rect_->SetDirty();
}

void LayoutGroup::SetPadding(Padding padding) {
  padding_ = padding;
  Changed();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  Changed();
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
  children_.clear();
  for (GameObject* child : gameObject().children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (!rect || (rect->element_ && rect->element_->ignoreLayout())) continue;
    children_.push_back(rect);
  }
  return children_;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  const float required = requiredWithoutPadding + padding_.Total(axis);
  const float surplus = At(rect_->size(), axis) - required;
  return padding_.Start(axis) + surplus * AlignmentShare(alignment_, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  child.drivenByParent_[axis] = true;
  At(child.sizeDelta_, axis) = size;
  SetChildPositionAlongAxis(child, axis, position);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, int axis, float position) {
  // Anchored to the parent's top-left corner; along y the position counts down from the top.
  At(child.anchorMin_, axis) = axis == 0 ? 0.0f : 1.0f;
  At(child.anchorMax_, axis) = axis == 0 ? 0.0f : 1.0f;
  const float size = At(child.sizeDelta_, axis);
  const float pivot = At(child.pivot_, axis);
  const Vector3 scale3 = child.transform().localScale();
  const float scale = axis == 0 ? scale3.x : scale3.y;
  At(child.anchoredPosition_, axis) =
      axis == 0 ? position + size * pivot * scale : -position - size * (1 - pivot) * scale;
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
  spacing_ = spacing;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool on) {
  control_[0] = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool on) {
  control_[1] = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool on) {
  expand_[0] = on;
  Changed();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool on) {
  expand_[1] = on;
  Changed();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& minimum,
                                                 float& preferred, float& flexible) const {
  if (control_[axis]) {
    minimum = child.minSize(axis);
    preferred = child.preferredSize(axis);
    flexible = child.flexibleSize(axis);
  } else {
    minimum = preferred = OwnSize(child, axis);
    flexible = 0;
  }
  if (expand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis, float& minimum, float& preferred,
                                                      float& flexible) {
  const float padding = padding_.Total(axis);
  const bool alongOther = vertical_ != (axis == 1);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  const auto& children = Children();
  for (size_t i = 0; i < children.size(); ++i) {
    float childMin, childPreferred, childFlexible;
    ChildSizes(*children[i], axis, childMin, childPreferred, childFlexible);
    if (alongOther) {
      totalMin = std::max(childMin + padding, totalMin);
      totalPreferred = std::max(childPreferred + padding, totalPreferred);
      totalFlexible = std::max(childFlexible, totalFlexible);
    } else {
      const float gap = i > 0 ? spacing_ : 0;
      totalMin += childMin + gap;
      totalPreferred += childPreferred + gap;
      totalFlexible += childFlexible;
    }
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  totalMin_[axis] = minimum = totalMin;
  totalPreferred_[axis] = preferred = totalPreferred;
  totalFlexible_[axis] = flexible = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  const float size = At(rectTransform().size(), axis);
  const bool alongOther = vertical_ != (axis == 1);
  const auto& children = Children();
  if (alongOther) {
    const float inner = size - padding_.Total(axis);
    for (RectTransform* child : children) {
      float childMin, childPreferred, childFlexible;
      ChildSizes(*child, axis, childMin, childPreferred, childFlexible);
      if (control_[axis]) {
        const float required = std::clamp(
            inner, childMin, childFlexible > 0 ? std::max(inner, childMin) : childPreferred);
        SetChildAlongAxis(*child, axis, StartOffset(axis, required), required);
      } else {
        const float offset = StartOffset(axis, childPreferred);
        SetChildPositionAlongAxis(*child, axis, offset);
      }
    }
    return;
  }
  float position = padding_.Start(axis);
  float flexMultiplier = 0;
  const float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    if (totalFlexible_[axis] == 0)
      position = StartOffset(axis, totalPreferred_[axis] - padding_.Total(axis));
    else
      flexMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0;
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]),
                            0.0f, 1.0f);
  for (RectTransform* child : children) {
    float childMin, childPreferred, childFlexible;
    ChildSizes(*child, axis, childMin, childPreferred, childFlexible);
    const float childSize =
        childMin + (childPreferred - childMin) * minMaxLerp + childFlexible * flexMultiplier;
    if (control_[axis]) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      // Not sized by the group: it keeps its size and sits where its slot's alignment puts it.
      const float own = OwnSize(*child, axis);
      SetChildPositionAlongAxis(*child, axis,
                                position + (childSize - own) * AlignmentShare(alignment_, axis));
    }
    position += childSize + spacing_;
  }
}

}  // namespace engine::ui
