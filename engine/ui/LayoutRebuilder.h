#pragma once

namespace engine::ui {

class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out the canvas of this node now, so that sizes and positions read right after a change
  // (a scroll to the bottom after adding lines) are the new ones.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Asks for the node's canvas to lay out again before it next draws.
  static void MarkLayoutForRebuild(RectTransform& rect);
};

}  // namespace engine::ui
