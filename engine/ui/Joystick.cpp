#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/PointerGesture.h"

namespace engine::ui {

void Joystick::OnPointerDown(PointerEventData& data) {
  held_ = true;
  pointerId_ = data.pointerId;
  OnDrag(data);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& data) {
  if (!held_ || data.pointerId != pointerId_) return;
  auto* base = gameObject().GetComponent<RectTransform>();
  if (!base) return;
  Vector2 local;
  if (!base->ScreenPointToLocalPoint(data.position, local)) return;
  const Rect r = base->rect();
  const Vector2 center{r.x + r.width / 2, r.y + r.height / 2};
  const float radius = std::min(r.width, r.height) / 2;
  axes_ = JoystickAxes(local - center, radius, deadZone);
  Place(axes_, radius);
}

void Joystick::OnPointerUp(PointerEventData& data) {
  if (data.pointerId != pointerId_) return;
  held_ = false;
  axes_ = {};
  Place(axes_, 0);
}

void Joystick::OnDisable() {
  held_ = false;
  axes_ = {};
  Place(axes_, 0);
}

void Joystick::Place(Vector2 axes, float radius) {
  if (RectTransform* handle = handle_.Get())
    handle->SetAnchoredPosition(axes * (radius * handleRange));
}

}  // namespace engine::ui
