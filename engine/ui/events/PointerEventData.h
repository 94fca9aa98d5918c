#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class EventSystem;

enum class PointerButton : int32_t {
  Left = 0,
  Right = 1,
  Middle = 2,
};

// Pointer ids: the mouse buttons are negative, fingers count from 0 as Input numbers them.
inline constexpr int32_t kMouseLeftId = -1;
inline constexpr int32_t kMouseRightId = -2;
inline constexpr int32_t kMouseMiddleId = -3;

// What an event tells its handler; a handler may set used to tell later ones it was taken.
struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  bool used = false;
  void Use() { used = true; }
};

// One pointer (a mouse button or a finger) as the handlers see it. Positions are screen pixels
// with the origin at the lower left.
struct PointerEventData : BaseEventData {
  int32_t pointerId = kMouseLeftId;
  PointerButton button = PointerButton::Left;
  bool isTouch = false;
  Vector2 position;
  Vector2 delta;  // since the last event of this pointer
  Vector2 pressPosition;
  double pressTime = 0;  // unscaled seconds when it went down
  double clickTime = 0;  // unscaled seconds of the last click
  int clickCount = 0;    // clicks in a row, for handlers that time double clicks
  Vector2 scrollDelta;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  Ref<GameObject> pointerEnter;     // the innermost object hovered
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
  Ref<GameObject> pointerDrag;      // the object being dragged: a drop target reads its source here
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
};

}  // namespace engine::ui
