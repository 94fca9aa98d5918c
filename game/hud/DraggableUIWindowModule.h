#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// On the part of a window the player grabs (its title bar, or the whole window): dragging it
// moves `target` by the pointer's travel. The window may go past the screen's edges, but never
// so far that the grabbed part has less than GrabMargin canvas units left on the canvas, so it
// can always be caught again; that is checked again when the canvas changes size (the screen
// is resized, the HUD size preference changes) and when the window opens.
class DraggableUIWindowModule final : public engine::Component,
                                      public engine::ui::IBeginDragHandler,
                                      public engine::ui::IDragHandler,
                                      public engine::ui::IEndDragHandler {
 public:
  static constexpr float GrabMargin = 64;

  engine::ui::RectTransform* target = nullptr;  // the window that moves
  engine::Vector3 mouseStartPosition;           // screen pixels where the drag was pressed
  engine::Vector3 targetStartPosition;          // the window's anchored position then

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  // Moves the window back just enough that the grabbed part keeps its margin on the canvas.
  void KeepGrabbable();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector2 CanvasSize() const;

  bool dragging_ = false;
  bool recheck_ = true;
  engine::Vector2 checkedCanvas_{-1, -1};  // the canvas's size at the last check
};

}  // namespace game
