#pragma once
#include <vector>

namespace engine::ui {

class Canvas;
class RectTransform;

// One layout of a canvas's tree: sizes for layout bottom up, then rectangles top down, the
// horizontal axis first (a text's height depends on its width), then every node's place on the
// canvas and the drawing order.
class LayoutPass {
 public:
  static void Run(Canvas& canvas);

 private:
  static void Calculate(RectTransform& node, const RectTransform* parent, int axis);
  static void Apply(RectTransform& node, const RectTransform* parent, int axis);
  static void Compose(Canvas& canvas, RectTransform& node, const RectTransform* parent);
};

}  // namespace engine::ui
