#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct Padding {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
  float Start(int axis) const { return axis == 0 ? left : top; }
  float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }
};

// Places and sizes the active children of its node (those not ignoring layout), in the order of
// the hierarchy. Changing any setting lays the canvas out again.
class LayoutGroup : public Component {
 public:
  const Padding& padding() const { return padding_; }
  void SetPadding(Padding padding);
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor alignment);

  // The group's own sizes along an axis from its children's (the layout pass has found theirs).
  virtual void CalculateLayout(int axis, float& minimum, float& preferred, float& flexible) = 0;
  // Sets the children's rectangles along an axis in the node's current rectangle.
  virtual void SetChildrenAlongAxis(int axis) = 0;

  RectTransform& rectTransform() const { return *rect_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Changed();
  // The children laid out: active, with a rectangle, not ignoring layout. Refilled each call.
  const std::vector<RectTransform*>& Children();
  // Where content of this size (padding excluded) starts along an axis, from the top-left.
  float StartOffset(int axis, float requiredWithoutPadding) const;
  // Places a child along an axis: `position` from the parent's left or top edge, `size` long.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
  // The same keeping the child's size (its scale applies to the space it takes).
  static void SetChildPositionAlongAxis(RectTransform& child, int axis, float position);
  // The child's own size along an axis, when the group does not set it.
  static float OwnSize(const RectTransform& child, int axis);

  Padding padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;

 private:
  RectTransform* rect_ = nullptr;
  std::vector<RectTransform*> children_;
};

// A row (horizontal) or column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlWidth(bool on);
  void SetChildControlHeight(bool on);
  bool childForceExpandWidth() const { return expand_[0]; }
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandWidth(bool on);
  void SetChildForceExpandHeight(bool on);

  void CalculateLayout(int axis, float& minimum, float& preferred, float& flexible) override;
  void SetChildrenAlongAxis(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void ChildSizes(RectTransform& child, int axis, float& minimum, float& preferred,
                  float& flexible) const;

  bool vertical_;
  float spacing_ = 0;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
  // Found by CalculateLayout, used by SetChildrenAlongAxis.
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui
