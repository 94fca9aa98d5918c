#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"

namespace engine::ui {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;

enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// The rectangle of an interface node, placed in its parent's rectangle: the anchors are shares
// of the parent's size (from its lower-left corner), the anchored position is where the pivot
// sits from the point the anchors give, and the size delta is what the rectangle adds to the
// span between the anchors. Rotation (degrees about z) and scale are the object's Transform's.
// y points up. The node's computed rectangle is current after its canvas has been laid out
// (every frame before drawing, or at once through LayoutRebuilder::ForceRebuildLayoutImmediate).
// Every node of an interface tree has one; a child object without one ends the tree there.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps the anchored position (the rectangle moves around the pivot), like the platform.
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Fills the parent (anchors 0..1) inset by the given margins.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Makes the size along an axis this, whatever the anchors' span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, `inset` from it, with this size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Rotation and scale are the object's Transform's; set them here so that the canvas lays out
  // again (a change made on the Transform itself shows at the canvas's next layout).
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vector2 scale);

  // The computed rectangle in its own space: the pivot at (0, 0).
  Rect rect() const;
  Vector2 size() const { return size_; }
  // From this node's space to its canvas's (canvas units, y up from its lower-left corner).
  const Affine2& localToCanvas() const { return localToCanvas_; }
  // The corners lower-left, upper-left, upper-right, lower-right: in screen pixels (y up from
  // the lower-left) for a screen canvas, in world units for a world-space canvas.
  std::array<Vector2, 4> GetWorldCorners() const;
  // Screen pixels (y up) to this rectangle's space; false when it is flattened to nothing.
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // The canvas whose tree this node is in: the top-most at or above it.
  Canvas* canvas() const;
  // The node's parent rectangle, or null at the top of a tree.
  RectTransform* parentRect() const;

  // Something about this node that its layout reads changed: a text, a sprite's size. The
  // canvas lays out again when the change can move anything (a layout group above, a fitter).
  void SetLayoutDirty();
  // Its rectangle, anchors or place changed: the canvas lays out again.
  void SetDirty();
  // Raised each time the computed rectangle or its place on the canvas changes.
  uint64_t geometryVersion() const { return geometryVersion_; }

  // What takes part in the node's layout, set by those components as they are enabled.
  Graphic* graphic() const { return graphic_; }
  LayoutGroup* layoutGroup() const { return group_; }
  ContentSizeFitter* fitter() const { return fitter_; }
  LayoutElement* layoutElement() const { return element_; }
  RectMask2D* mask() const { return mask_; }

  // Layout sizes found by the last layout pass, per axis (0 horizontal, 1 vertical): those of a
  // group, and a graphic's own only where a fitter on the node or a group above reads them.
  float minSize(int axis) const { return min_[axis]; }
  float preferredSize(int axis) const { return preferred_[axis]; }
  float flexibleSize(int axis) const { return flexible_[axis]; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void OnTransformChildrenChanged() override;

 private:
  friend class Canvas;
  friend class LayoutPass;
  friend class LayoutGroup;
  friend class Graphic;
  friend class ContentSizeFitter;
  friend class LayoutElement;
  friend class RectMask2D;

  void MarkCanvas();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};

  // Computed by the layout pass.
  Vector2 size_{100, 100};
  Vector2 position_{};  // the pivot from the parent's pivot, in the parent's space
  Affine2 localToCanvas_;
  uint64_t geometryVersion_ = 1;
  Vector2 geometrySize_{-1, -1};   // the size when the version was last raised
  uint64_t transformVersion_ = 0;  // of the Transform, when the place was last composed
  float min_[2] = {0, 0};
  float preferred_[2] = {0, 0};
  float flexible_[2] = {0, 0};
  bool drivenByParent_[2] = {false, false};

  Graphic* graphic_ = nullptr;
  LayoutGroup* group_ = nullptr;
  ContentSizeFitter* fitter_ = nullptr;
  LayoutElement* element_ = nullptr;
  RectMask2D* mask_ = nullptr;
};

}  // namespace engine::ui
