#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

// On a slot: its icon can be dragged out, drawn above every window while it follows the
// pointer, and goes back to the centre of the slot when the drag ends. What a drop does is the
// receiving slot's or window's business; it reads the source through Dragging().
//
// A drag also ends when the slot is disabled (its window closes) or destroyed (its list is
// rebuilt), so the icon is never left floating on the canvas; a slot that goes takes its icon
// with it.
class DraggableUIObjectModule final : public engine::Component,
                                      public engine::ui::IBeginDragHandler,
                                      public engine::ui::IDragHandler,
                                      public engine::ui::IEndDragHandler {
 public:
  engine::ui::Image* targetImage = nullptr;         // a child of the slot
  engine::Ref<engine::GameObject> parentAfterDrag;  // where the icon returns
  engine::ui::Canvas* rootCanvas = nullptr;
  bool isDragging = false;

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  // The slot whose icon the pointer is dragging now; none when that drag has already ended
  // (its window closed under the pointer), so a drop never takes an item from a closed window.
  static DraggableUIObjectModule* Dragging(const engine::ui::PointerEventData& data);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void EndDrag();
  void FollowPointer(engine::Vector2 screen);

  // What the icon had in its slot, given back when it returns.
  engine::Ref<engine::GameObject> dragged_;
  engine::Vector2 anchorMin_, anchorMax_, pivot_, sizeDelta_;
  bool raycastTarget_ = true;
};

}  // namespace game
