#include "engine/ui/LayoutPass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

template <typename Visit>
void ForEachChild(RectTransform& node, Visit&& visit) {
  for (GameObject* child : node.gameObject().children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* rect = child->GetComponent<RectTransform>()) visit(*rect);
  }
}

}  // namespace

void LayoutPass::Run(Canvas& canvas) {
  RectTransform& root = canvas.rectTransform();
  for (int axis = 0; axis < 2; ++axis) {
    Calculate(root, nullptr, axis);
    Apply(root, nullptr, axis);
  }
  canvas.drawList_.clear();
  Compose(canvas, root, nullptr);
}

void LayoutPass::Calculate(RectTransform& node, const RectTransform* parent, int axis) {
  ForEachChild(node, [&](RectTransform& child) { Calculate(child, &node, axis); });
  float minimum = 0, preferred = 0, flexible = 0;
  if (node.group_) {
    node.group_->CalculateLayout(axis, minimum, preferred, flexible);
  } else if (node.graphic_ && (node.fitter_ || (parent && parent->group_))) {
    // Only a fitter here or a group above reads a graphic's own size: measuring every label of
    // a canvas at each layout would lay their texts out for nothing.
    node.graphic_->LayoutSize(axis, minimum, preferred);
  }
  if (const LayoutElement* e = node.element_) {
    if (e->min(axis) >= 0) minimum = e->min(axis);
    if (e->preferred(axis) >= 0) preferred = e->preferred(axis);
    if (e->flexible(axis) >= 0) flexible = e->flexible(axis);
  }
  node.min_[axis] = minimum;
  node.preferred_[axis] = std::max(preferred, minimum);
  node.flexible_[axis] = flexible;
}

void LayoutPass::Apply(RectTransform& node, const RectTransform* parent, int axis) {
  if (parent) {
    const float parentSize = At(parent->size_, axis);
    const float anchorMin = At(node.anchorMin_, axis), anchorMax = At(node.anchorMax_, axis);
    const float span = anchorMax - anchorMin;
    if (node.fitter_ && !node.drivenByParent_[axis]) {
      const auto mode = node.fitter_->fit(axis);
      if (mode != ContentSizeFitter::FitMode::Unconstrained) {
        const float want =
            mode == ContentSizeFitter::FitMode::MinSize ? node.min_[axis] : node.preferred_[axis];
        At(node.sizeDelta_, axis) = want - span * parentSize;
      }
    }
    At(node.size_, axis) = std::max(0.0f, span * parentSize + At(node.sizeDelta_, axis));
    const float pivot = At(node.pivot_, axis);
    At(node.position_, axis) = (anchorMin + span * pivot) * parentSize +
                               At(node.anchoredPosition_, axis) -
                               At(parent->pivot_, axis) * parentSize;
  }
  ForEachChild(node, [&](RectTransform& child) { child.drivenByParent_[axis] = false; });
  if (node.group_) node.group_->SetChildrenAlongAxis(axis);
  ForEachChild(node, [&](RectTransform& child) { Apply(child, &node, axis); });
}

void LayoutPass::Compose(Canvas& canvas, RectTransform& node, const RectTransform* parent) {
  const Affine2 before = node.localToCanvas_;
  if (parent) {
    const Transform& t = node.transform();
    const Vector3 scale = t.localScale();
    node.localToCanvas_ = parent->localToCanvas_ *
                          Affine2::Place(node.position_, t.localRotation(), {scale.x, scale.y});
  } else if (canvas.renderMode() == RenderMode::ScreenSpace) {
    // The screen's lower-left corner is the canvas's origin.
    node.localToCanvas_ =
        Affine2::Place({node.pivot_.x * node.size_.x, node.pivot_.y * node.size_.y}, 0, {1, 1});
  } else {
    node.localToCanvas_ = Affine2{};
  }
  // Anything the node draws is made again: its rectangle may have changed.
  if (!(before == node.localToCanvas_) || node.geometrySize_ != node.size_) {
    node.geometrySize_ = node.size_;
    ++node.geometryVersion_;
  }
  if (node.mask_) canvas.drawList_.push_back({nullptr, node.mask_, true});
  if (node.graphic_) canvas.drawList_.push_back({node.graphic_, nullptr, false});
  ForEachChild(node, [&](RectTransform& child) { Compose(canvas, child, &node); });
  if (node.mask_) canvas.drawList_.push_back({nullptr, node.mask_, false});
}

}  // namespace engine::ui
