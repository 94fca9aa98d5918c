/*
 * Stores how a node is placed in its parent and answers questions about the rectangle that the
 * layout pass computed from it. The setters change the stored values and mark the top-most canvas;
 * size_ and localToCanvas_ keep the values of the last layout until that canvas lays out again.
 * The offset, stretch and edge helpers keep no state of their own: they work out new anchors, size
 * delta and position and pass them to the plain setters.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

void RectTransform::SetAnchorMin(Vector2 value) {
  // An equal value returns before the canvas is marked, so setting the same value every frame
  // costs no layout.
  if (anchorMin_ == value) return;
  anchorMin_ = value;
  SetDirty();
}

void RectTransform::SetAnchorMax(Vector2 value) {
  if (anchorMax_ == value) return;
  anchorMax_ = value;
  SetDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (anchorMin_ == min && anchorMax_ == max) return;
  anchorMin_ = min;
  anchorMax_ = max;
  SetDirty();
}

void RectTransform::SetPivot(Vector2 value) {
  if (pivot_ == value) return;
  pivot_ = value;
  SetDirty();
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (sizeDelta_ == value) return;
  sizeDelta_ = value;
  SetDirty();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  if (anchoredPosition_ == value) return;
  anchoredPosition_ = value;
  SetDirty();
}

// The size delta is shared out around the pivot: position 10, delta 100 and pivot 0.5 give a lower
// offset of -40 and an upper one of 60.
Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
          anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // Taken before either setter runs, since both change what offsetMin returns. Moving the lower
  // offset from -40 to -20 in the example above makes the delta 80 and the position 20, and the
  // upper offset stays at 60.
  const Vector2 change = value - offsetMin();
  SetSizeDelta(sizeDelta_ - change);
  SetAnchoredPosition(anchoredPosition_ +
                      Vector2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - offsetMax();
  SetSizeDelta(sizeDelta_ + change);
  // Moving the position by the pivot's share of the change keeps the lower-left corner where it
  // was.
  SetAnchoredPosition(anchoredPosition_ + Vector2{change.x * pivot_.x, change.y * pivot_.y});
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin({left, bottom});
  // Offsets grow to the right and up, so a right margin of 10 is an offset of -10.
  SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  // The parent's size is that of its last layout, and counts as 0 without a parent. For a parent
  // 400 wide, anchors 0.25 to 0.75 and a wanted size of 300, the delta is 300 - 400 * 0.5 = 100.
  const float parentSize = parent ? (i == 0 ? parent->size_.x : parent->size_.y) : 0;
  Vector2 delta = sizeDelta_;
  const float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
  (i == 0 ? delta.x : delta.y) = size - parentSize * span;
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  // Both anchors go to the same edge, so the span between them is 0 and the size delta is the
  // whole size. With inset 10, size 100 and pivot 0.5, the position is 60 from the left edge and
  // -60 from the right one.
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, at = anchoredPosition_;
  const float p = axis == 0 ? pivot_.x : pivot_.y;
  (axis == 0 ? min.x : min.y) = anchor;
  (axis == 0 ? max.x : max.y) = anchor;
  (axis == 0 ? delta.x : delta.y) = size;
  (axis == 0 ? at.x : at.y) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
  SetAnchors(min, max);
  SetSizeDelta(delta);
  SetAnchoredPosition(at);
}

void RectTransform::SetLocalRotation(float degrees) {
  transform().SetLocalRotation(degrees);
  MarkCanvas();
}

void RectTransform::SetLocalScale(Vector2 scale) {
  transform().SetLocalScale({scale.x, scale.y, 1});
  MarkCanvas();
}

Rect RectTransform::rect() const {
  // A pivot of (0, 1) and a size of 200 by 50 give x 0 and y -50: the rectangle hangs below its
  // pivot.
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  Affine2 toWorld = localToCanvas_;
  if (const Canvas* c = canvas()) toWorld = c->canvasToWorld() * localToCanvas_;
  return {toWorld.Apply({r.x, r.y}), toWorld.Apply({r.x, r.y + r.height}),
          toWorld.Apply({r.x + r.width, r.y + r.height}), toWorld.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  Affine2 toWorld = localToCanvas_;
  if (const Canvas* c = canvas()) toWorld = c->canvasToWorld() * localToCanvas_;
  Affine2 back;
  // On failure `local` is left as the caller passed it.
  if (!toWorld.Invert(back)) return false;
  local = back.Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Vector2 local;
  // Tested in the node's own space, so a rotated node is hit by its true shape, not by its
  // bounding box.
  return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::canvas() const {
  // A canvas inside another canvas's tree is a node of that tree: the top one lays it out.
  Canvas* found = nullptr;
  // Goes on to the root and overwrites what it found, so the last canvas met, the top-most, wins.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::MarkCanvas() {
  if (Canvas* c = canvas()) c->SetLayoutDirty();
}

void RectTransform::SetDirty() { MarkCanvas(); }

void RectTransform::SetLayoutDirty() {
  // Only a fitter here, or a layout group above, reads this node's own sizes.
  RectTransform* parent = parentRect();
  if (fitter_ || (parent && parent->group_) || group_) {
    MarkCanvas();
  } else {
    // Nothing can move, so the layout is skipped; the raised version still shows a change to
    // whoever compares it.
    ++geometryVersion_;
  }
}

void RectTransform::OnEnable() { SetDirty(); }
void RectTransform::OnDisable() { SetDirty(); }
void RectTransform::OnTransformParentChanged() { SetDirty(); }
void RectTransform::OnTransformChildrenChanged() { SetDirty(); }

}  // namespace engine::ui
