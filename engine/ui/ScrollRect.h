#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine::ui {

class RectTransform;

// A content rectangle larger than its viewport, moved inside it: the viewport clips it (a
// RectMask2D is added to the viewport when it has none) and the content is kept covering the
// viewport along each axis that scrolls. The normalised position is 0..1 along each axis: 0 at
// the content's left or bottom edge, 1 at its right or top edge. Reading and setting it uses the
// last layout; after adding content, force a layout rebuild first. Pointer wheel and dragging
// call ScrollBy.
class ScrollRect : public Component,
                   public IScrollHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  RectTransform* content() const { return content_; }
  void SetContent(RectTransform* content);
  RectTransform* viewport() const { return viewport_; }
  void SetViewport(RectTransform* viewport);
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  // Canvas units moved per wheel notch.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);

  // Moves the content by this many canvas units (positive y moves it up, showing what is below),
  // along the axes that scroll, kept within bounds.
  void ScrollBy(Vector2 delta);
  // Puts the content's anchored position here, kept within bounds.
  void SetContentPosition(Vector2 anchoredPosition);

  // The wheel (a scroll view that moves along one axis takes either wheel for it) and a drag
  // with the left button or a finger, which moves the content with the pointer.
  void OnScroll(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  bool dragging() const { return dragging_; }

  // Called with the normalised position when the content moves.
  std::function<void(Vector2)> onValueChanged;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // The content's and the viewport's rectangles in canvas units, from the last layout.
  bool Bounds(Rect& content, Rect& view) const;
  // How far the content must move (canvas units) to cover the viewport again.
  Vector2 OutOfBounds(const Rect& content, const Rect& view) const;
  void MoveBy(Vector2 delta);

  RectTransform* content_ = nullptr;
  RectTransform* viewport_ = nullptr;
  bool horizontal_ = false;
  bool vertical_ = true;
  float scrollSensitivity_ = 30;
  bool dragging_ = false;
};

}  // namespace engine::ui
