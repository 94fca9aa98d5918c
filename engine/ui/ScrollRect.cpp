/*
 * Scrolls by changing the content's anchored position. Bounds reads the content and viewport in
 * canvas units, OutOfBounds works out the correction that covers the viewport again, and MoveBy
 * applies a move, rebuilds the canvas and reports the new position. Wheel and drag go through
 * ScrollBy, which corrects a move before making it; LateUpdate corrects content whose size changed
 * by other means.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine::ui {
namespace {

// Uses two opposite corners, which is enough while the node's sides stay parallel to the canvas's.
// The min and abs calls keep the size positive when a negative scale swaps the corners.
Rect CanvasRect(const RectTransform& rect) {
  const Rect r = rect.rect();
  const Affine2& m = rect.localToCanvas();
  const Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

void ScrollRect::Awake() {
  if (!viewport_) viewport_ = GetComponent<RectTransform>();
  // Goes through the setter so that the node's own rectangle, used when no viewport was given,
  // gets a mask too.
  SetViewport(viewport_);
}

void ScrollRect::SetContent(RectTransform* content) { content_ = content; }

void ScrollRect::SetViewport(RectTransform* viewport) {
  viewport_ = viewport;
  if (viewport_ && !viewport_->GetComponent<RectMask2D>())
    viewport_->gameObject().AddComponent<RectMask2D>();
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
  // When either is missing, both outputs are left unset and the callers stop.
  if (!content_ || !viewport_) return false;
  content = CanvasRect(*content_);
  view = CanvasRect(*viewport_);
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect content, view;
  if (!Bounds(content, view)) return {};
  auto along = [](float contentMin, float contentSize, float viewMin, float viewSize,
                  float whenFits) {
    // Content 500 tall in a view 200 tall at y 0 hides 300. With its bottom at -300 the result is
    // 1, at -150 it is 0.5 and at 0 it is 0.
    const float hidden = contentSize - viewSize;
    // Avoids dividing by nothing: content that fits reports its start, 0 for the left and 1 for
    // the top, where OutOfBounds holds it.
    if (hidden <= 0.001f) return whenFits;
    return (viewMin - contentMin) / hidden;
  };
  return {along(content.x, content.width, view.x, view.width, 0),
          along(content.y, content.height, view.y, view.height, 1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  Rect content, view;
  if (!Bounds(content, view)) return;
  // The reverse of normalizedPosition: with the sizes above, 0.5 puts the content's bottom at 0 -
  // 0.5 * 300 = -150, and the delta is that target less the current place. Clamping the share
  // keeps the target within bounds.
  Vector2 delta;
  if (horizontal_ && content.width > view.width)
    delta.x = (view.x - math::Clamp01(position.x) * (content.width - view.width)) - content.x;
  if (vertical_ && content.height > view.height)
    delta.y = (view.y - math::Clamp01(position.y) * (content.height - view.height)) - content.y;
  MoveBy(delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  // The other axis is handed its current position, so it stays put while within bounds.
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({normalizedPosition().x, value});
}

Vector2 ScrollRect::OutOfBounds(const Rect& content, const Rect& view) const {
  Vector2 fix;
  auto along = [](float contentMin, float contentSize, float viewMin, float viewSize,
                  bool alignEnd) {
    if (contentSize <= viewSize) {
      // Smaller than the view: held at its start (left, or top).
      return alignEnd ? (viewMin + viewSize) - (contentMin + contentSize) : viewMin - contentMin;
    }
    // With a view from 0 to 200, content 500 tall with its bottom at 20 leaves a gap below and
    // gets -20; with its bottom at -320 it ends at 180 and gets +20.
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMin + contentSize < viewMin + viewSize)
      return (viewMin + viewSize) - (contentMin + contentSize);
    return 0.0f;
  };
  if (horizontal_) fix.x = along(content.x, content.width, view.x, view.width, false);
  if (vertical_) fix.y = along(content.y, content.height, view.y, view.height, true);
  return fix;
}

void ScrollRect::ScrollBy(Vector2 delta) {
  Rect content, view;
  if (!Bounds(content, view)) return;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // The move is tried on the copied rectangle first, so move and correction reach MoveBy as one
  // step. With the content's bottom at -10 and the view's at 0, a delta of 30 tries 20, is
  // corrected by -20 and moves 10.
  content.x += delta.x;
  content.y += delta.y;
  MoveBy(delta + OutOfBounds(content, view));
}

void ScrollRect::SetContentPosition(Vector2 anchoredPosition) {
  if (!content_) return;
  ScrollBy(anchoredPosition - content_->anchoredPosition());
}

void ScrollRect::MoveBy(Vector2 delta) {
  // No movement means no rebuild and no callback.
  if (!content_ || (delta.x == 0 && delta.y == 0)) return;
  // Canvas units to the content's parent's units: through its parent's scale.
  float scaleX = 1, scaleY = 1;
  if (const RectTransform* parent = content_->parentRect()) {
    const Affine2& m = parent->localToCanvas();
    // The length of each transformed axis is its scale, whatever the rotation. Under a parent
    // scaled by 2, a move of 30 canvas units becomes 15.
    scaleX = std::hypot(m.a, m.b);
    scaleY = std::hypot(m.c, m.d);
    // Under a parent flattened to nothing the division below has no meaning.
    if (scaleX <= 0 || scaleY <= 0) return;
  }
  content_->SetAnchoredPosition(content_->anchoredPosition() +
                                Vector2{delta.x / scaleX, delta.y / scaleY});
  // Laid out at once, so that positions read back right away are the new ones.
  if (Canvas* canvas = content_->canvas()) canvas->Rebuild();
  if (onValueChanged) onValueChanged(normalizedPosition());
}

void ScrollRect::LateUpdate() {
  // Content that shrank or grew since the last frame is brought back within bounds.
  if (!content_) return;
  if (Canvas* canvas = content_->canvas()) canvas->Refresh();
  Rect content, view;
  if (!Bounds(content, view)) return;
  const Vector2 fix = OutOfBounds(content, view);
  // The tolerance keeps rounding errors from causing a rebuild every frame.
  if (std::abs(fix.x) > 0.01f || std::abs(fix.y) > 0.01f) MoveBy(fix);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  // Wheel up shows what is above: the content moves down.
  Vector2 delta{data.scrollDelta.x, -data.scrollDelta.y};
  if (vertical_ && !horizontal_) {
    // The stronger wheel axis wins: a scroll of (3, 1) becomes a vertical delta of 3.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  ScrollBy(delta * scrollSensitivity_);
  data.Use();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  // Assigned for every button, so a drag begun with another one is ignored by OnDrag.
  dragging_ = data.button == PointerButton::Left;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !content_) return;
  // Screen pixels to canvas units.
  const Canvas* canvas = content_->canvas();
  // At a scale factor of 2, a pointer move of 10 pixels moves the content 5 units.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  ScrollBy(data.delta / scale);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace engine::ui
