/*
 * Keeps a number inside two limits, turns it into anchors for a fill and a handle, and turns a
 * pointer position back into that number. Setters of the value, its limits or its rounding end in
 * Set, which clamps, stores, redraws and then reports. Presses and drags meet in DragTo, which
 * finds the pointer's share of the area and goes through SetNormalizedValue, so listeners hear of
 * them just as they hear of changes from code.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine::ui {

int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

// A NaN or infinite value becomes the minimum. The limits are put in order first because
// std::clamp needs its low bound no higher than its high one, so a minimum above the maximum still
// works.
float Slider::Clamp(float value) const {
  if (!std::isfinite(value)) value = minValue_;
  value = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::nearbyint(value) : value;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

// The value is stored and drawn before the listeners run, so they read the new state; setting the
// value it already has redraws but tells nobody.
void Slider::Set(float value, bool notify) {
  const float clamped = Clamp(value);
  const bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_ = rect;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

// At 0.25 from left to right the fill spans x 0 to 0.25; from right to left it spans 0.75 to 1 and
// the handle sits at 0.75.
void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fill_.Get()) {
    Vector2 min{0, 0}, max{1, 1};
    if (reversed())
      (a == 0 ? min.x : min.y) = 1 - n;
    else
      (a == 0 ? max.x : max.y) = n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handle_.Get()) {
    const float at = reversed() ? 1 - n : n;
    Vector2 min{0, 0}, max{1, 1};
    (a == 0 ? min.x : min.y) = at;
    (a == 0 ? max.x : max.y) = at;
    handle->SetAnchors(min, max);
  }
}

void Slider::DragTo(const PointerEventData& data) {
  if (!IsInteractable() || data.button != PointerButton::Left) return;
  RectTransform* area = handle_ ? handle_->parentRect() : (fill_ ? fill_->parentRect() : nullptr);
  if (!area) area = gameObject().GetComponent<RectTransform>();
  if (!area) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(data.position, local)) return;
  const Rect r = area->rect();
  const float start = axis() == 0 ? r.x : r.y;
  const float length = axis() == 0 ? r.width : r.height;
  if (!(length > 0)) return;
  // With an area starting at -100 and 200 long, a pointer at 50 gives 0.75, which is turned into
  // 0.25 when reversed.
  const float n = std::clamp(((axis() == 0 ? local.x : local.y) - start) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  DragTo(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) { DragTo(data); }

}  // namespace engine::ui
