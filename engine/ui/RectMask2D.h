#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

// Clips what its node's children draw to the node's rectangle (a scroll view's viewport), and
// keeps pointer hits outside it from reaching them. The rectangle is taken axis-aligned.
class RectMask2D final : public Component {
 public:
  RectTransform& rectTransform() const { return *rect_; }
  // The clipping rectangle in screen pixels (y up), as of the last layout.
  Rect screenRect() const;
  // Whether a screen point reaches this node's children.
  bool Contains(Vector2 screen) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* rect_ = nullptr;
};

// Whether a screen point is inside every mask above (and at) this node: outside one, the node is
// clipped away there and takes no pointer events.
bool IsVisibleThroughMasks(const RectTransform& rect, Vector2 screen);

}  // namespace engine::ui
