/*
 * Drains SDL's event queue and turns each event into calls on Input, with positions flipped to a
 * lower-left origin. The fingers_ list ties SDL's pair of device and finger ids to the small id
 * Input knows, and the mouse uses the same list under a reserved pair. An entry lasts from press
 * to release, so moves and releases without one are ignored. The Input must outlive this object,
 * whose destructor still calls it.
 */
#include "engine/input/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlKeyMap.h"

namespace engine::input {
namespace {

// SDL numbers left 1, middle 2, right 3; the saved tables have right as Mouse1.
int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // SDL's 4 to 7 become 3 to 6, the last button Input has a slot for.
      return sdlButton >= 4 && sdlButton <= 7 ? sdlButton - 1 : -1;
  }
}

}  // namespace

SdlInput::SdlInput(Input& input, int screenWidth, int screenHeight)
    : input_(input), width_(screenWidth), height_(screenHeight) {
  input_.SetTextInputHandler(this);
  // SDL starts with text entry on; an IME left open would swallow the movement keys.
  if (input_.textInputActive()) {
    // These call this object's own methods and not Input's: Input::StopTextInput returns early
    // when no entry is active and would leave SDL's text entry on.
    StartTextInput(input_.imeRect());
  } else {
    StopTextInput();
  }
}

SdlInput::~SdlInput() { input_.SetTextInputHandler(nullptr); }

// The height feeds every flip and both sizes scale finger positions, so an outdated size shifts
// them.
void SdlInput::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void SdlInput::SetMouseAsTouch(bool enabled) {
  // Turning it off in mid-press cancels the touch first, while its id can still be looked up; the
  // later button release then finds no finger.
  if (!enabled && FindFinger(kMouseFinger, kMouseFinger) >= 0) {
    input_.TouchCancel(FindFinger(kMouseFinger, kMouseFinger));
    FingerEnd(kMouseFinger, kMouseFinger);
  }
  mouseAsTouch_ = enabled;
}

bool SdlInput::PumpEvents() {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Quitting does not stop the loop, so the events queued behind it are still handled.
    if (event.type == SDL_QUIT) running = false;
    Handle(event);
  }
  return running;
}

bool SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode code = KeyCodeFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
      // A key without a code still counts as an input event for the caller.
      if (code == KeyCode::None) return true;
      if (event.type == SDL_KEYDOWN) {
        input_.KeyDown(code);
      } else {
        input_.KeyUp(code);
      }
      return true;
    }
    case SDL_TEXTINPUT:
      // Text already queued when the field lost focus is not the next field's.
      if (input_.textInputActive()) input_.Text(event.text.text);
      return true;
    case SDL_MOUSEMOTION: {
      // In a window 600 high, SDL's y of 100 becomes 500.
      Vector2 at{static_cast<float>(event.motion.x), FlipY(static_cast<float>(event.motion.y))};
      input_.MouseMove(at);
      // SDL also makes mouse events from real fingers; those already have a touch of their own and
      // must not drive a second one. With the button up there is no entry, so hovering moves
      // nothing.
      if (mouseAsTouch_ && event.motion.which != SDL_TOUCH_MOUSEID) {
        if (int32_t id = FindFinger(kMouseFinger, kMouseFinger); id >= 0) input_.TouchMove(id, at);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      MouseButton(event, true);
      return true;
    case SDL_MOUSEBUTTONUP:
      MouseButton(event, false);
      return true;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports reversed values, and the sign turns them back.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input_.MouseScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL's own touches made from the mouse: mouse-as-touch makes ours.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Finger positions arrive as fractions of the window: x 0.25 and y 0.25 at 800 by 600 give
      // 200 and 450.
      Vector2 at{event.tfinger.x * static_cast<float>(width_),
                 (1.0f - event.tfinger.y) * static_cast<float>(height_)};
      if (event.type == SDL_FINGERDOWN) {
        // A finger refused here gets no entry, so its moves and release are ignored as well, even
        // if another finger lifts meanwhile.
        if (int32_t id = FingerBegin(event.tfinger.touchId, event.tfinger.fingerId); id >= 0) {
          input_.TouchBegin(id, at);
        }
      } else if (int32_t id = FindFinger(event.tfinger.touchId, event.tfinger.fingerId); id >= 0) {
        if (event.type == SDL_FINGERMOTION) {
          input_.TouchMove(id, at);
        } else {
          input_.TouchEnd(id, at);
          FingerEnd(event.tfinger.touchId, event.tfinger.fingerId);
        }
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The releases of what is held now would go to another window.
        input_.ReleaseAll();
        // Forgets the fingers too, so what still arrives from them cannot touch the canceled
        // touches.
        fingers_.clear();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetScreenSize(event.window.data1, event.window.data2);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void SdlInput::MouseButton(const SDL_Event& event, bool down) {
  Vector2 at{static_cast<float>(event.button.x), FlipY(static_cast<float>(event.button.y))};
  // The position goes first, so that whoever sees the button go down reads the place of the click;
  // a button without an index still moves the mouse.
  input_.MouseMove(at);
  const int button = MouseButtonIndex(event.button.button);
  if (button < 0) return;
  if (down) {
    input_.MouseButtonDown(button);
  } else {
    input_.MouseButtonUp(button);
  }
  if (!mouseAsTouch_ || button != 0 || event.button.which == SDL_TOUCH_MOUSEID) return;
  if (down) {
    if (int32_t id = FingerBegin(kMouseFinger, kMouseFinger); id >= 0) input_.TouchBegin(id, at);
  } else if (int32_t id = FindFinger(kMouseFinger, kMouseFinger); id >= 0) {
    input_.TouchEnd(id, at);
    FingerEnd(kMouseFinger, kMouseFinger);
  }
}

int32_t SdlInput::FindFinger(int64_t touchId, int64_t fingerId) const {
  for (const Finger& f : fingers_) {
    if (f.touchId == touchId && f.fingerId == fingerId) return f.id;
  }
  return -1;
}

int32_t SdlInput::FingerBegin(int64_t touchId, int64_t fingerId) {
  // A second press without a release keeps its id instead of taking another entry.
  if (int32_t id = FindFinger(touchId, fingerId); id >= 0) return id;
  if (static_cast<int>(fingers_.size()) >= kMaxFingers) {
    Log::Warning("Input: more than {} fingers at once; this one is ignored", kMaxFingers);
    return -1;
  }
  int32_t id = 0;
  // With ids 0 and 2 in use this stops at 1. At most 15 entries exist here, so the id stays below
  // kMaxFingers.
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) {
    ++id;
  }
  fingers_.push_back({touchId, fingerId, id});
  return id;
}

void SdlInput::FingerEnd(int64_t touchId, int64_t fingerId) {
  std::erase_if(fingers_,
                [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

// The flipped corner is the top edge, y + height: for y 100 and height 30 in a window 600 high,
// SDL gets 600 - 130 = 470.
void SdlInput::StartTextInput(const Rect& imeRect) {
  // SDL's rectangle has its origin at the upper left.
  SDL_Rect rect{static_cast<int>(imeRect.x), static_cast<int>(FlipY(imeRect.y + imeRect.height)),
                static_cast<int>(imeRect.width), static_cast<int>(imeRect.height)};
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

void SdlInput::StopTextInput() { SDL_StopTextInput(); }

}  // namespace engine::input
