/*
 * While enabled, registers itself as its node's mask, and tests screen points against the node's
 * rectangle. IsVisibleThroughMasks climbs from a node and asks the mask registered at each level.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RectMask2D::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
}

void RectMask2D::OnEnable() {
  // The first mask enabled keeps the place, and OnDisable clears it only for the mask that holds
  // it.
  if (!rect_->mask_) rect_->mask_ = this;
  rect_->SetDirty();
}

void RectMask2D::OnDisable() {
  if (rect_->mask_ == this) rect_->mask_ = nullptr;
  rect_->SetDirty();
}

Rect RectMask2D::screenRect() const {
  const auto corners = rect_->GetWorldCorners();
  // The box around all corners: a 100 by 100 node turned by 45 degrees gives about 141 by 141.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::Contains(Vector2 screen) const { return screenRect().Contains(screen); }

bool IsVisibleThroughMasks(const RectTransform& rect, Vector2 screen) {
  for (const GameObject* o = &rect.gameObject(); o; o = o->parent()) {
    const auto* node = o->GetComponent<RectTransform>();
    // Masks above an object without a RectTransform are not asked.
    if (!node) break;
    if (node->mask() && !node->mask()->Contains(screen)) return false;
  }
  return true;
}

}  // namespace engine::ui
