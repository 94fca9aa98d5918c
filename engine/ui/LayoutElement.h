#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

class RectTransform;

// Overrides a node's sizes for the layout group above it; a negative value leaves that size to
// the node's content. ignoreLayout takes the node out of the group's layout altogether.
class LayoutElement final : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);
  float minWidth() const { return min_[0]; }
  float minHeight() const { return min_[1]; }
  float preferredWidth() const { return preferred_[0]; }
  float preferredHeight() const { return preferred_[1]; }
  float flexibleWidth() const { return flexible_[0]; }
  float flexibleHeight() const { return flexible_[1]; }
  void SetMinSize(float width, float height);
  void SetPreferredSize(float width, float height);
  void SetFlexibleSize(float width, float height);

  float min(int axis) const { return min_[axis]; }
  float preferred(int axis) const { return preferred_[axis]; }
  float flexible(int axis) const { return flexible_[axis]; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();

  RectTransform* rect_ = nullptr;
  bool ignoreLayout_ = false;
  float min_[2] = {-1, -1};
  float preferred_[2] = {-1, -1};
  float flexible_[2] = {-1, -1};
};

}  // namespace engine::ui
