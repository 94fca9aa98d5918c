#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine::ui {

class RectTransform;

// An on-screen stick: pressing or dragging on its base moves the handle toward the pointer,
// never past the base's rim, and reports each axis in -1..1; releasing recentres it.
class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IInitializePotentialDragHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
 public:
  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  Vector2 Direction() const { return axes_; }

  // How far the handle travels, as a share of the base's radius.
  float handleRange = 1;
  // Below this share of the radius the stick reads as centred.
  float deadZone = 0;
  RectTransform* handle() const { return handle_.Get(); }
  void SetHandle(RectTransform* handle) { handle_ = handle; }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void OnDisable() override;

 private:
  void Place(Vector2 axes, float radius);

  Vector2 axes_;
  Ref<RectTransform> handle_;
  int32_t pointerId_ = 0;
  bool held_ = false;
};

}  // namespace engine::ui
