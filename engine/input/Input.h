#pragma once
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {
class Engine;
}

namespace engine::input {

class Haptics;
class TextInputHandler;

// The keyboard, mouse and touch state of one engine. The platform layer (or a test) feeds events
// as they arrive; queries answer for the current frame, and the per-frame parts (went down, went
// up, typed text, scroll, ended touches) roll over at the end of each frame. A key pressed and
// released within one frame reads as down and up in that frame.
class Input final : public Subsystem {
 public:
  static constexpr int kMouseButtons = 7;

  // The engine's input, added on first use.
  static Input& Of(Engine& engine);
  // The input of Engine::Current().
  static Input& Current();

  Input();
  ~Input() override;

  // Queries. Mouse buttons 0..6 are the keys Mouse0..Mouse6.
  bool GetKey(KeyCode code) const;
  bool GetKeyDown(KeyCode code) const;
  bool GetKeyUp(KeyCode code) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  Vector2 mousePosition() const { return mousePosition_; }
  // Scrolled this frame: y is the wheel, x the horizontal wheel.
  Vector2 mouseScrollDelta() const { return scrollDelta_; }
  // UTF-8 text typed this frame.
  const std::string& inputString() const { return text_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Out of range: an error is logged and a touch with phase Canceled and id -1 comes back.
  Touch GetTouch(int index) const;

  // Events. A key that is already held does not go down again (key repeat); one not held does
  // not go up.
  void KeyDown(KeyCode code);
  void KeyUp(KeyCode code);
  void MouseMove(Vector2 position);
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);
  void MouseScroll(Vector2 delta);
  // Invalid UTF-8 is dropped with a warning.
  void Text(std::string_view utf8);
  // A touch that begins and ends within one frame shows as Began in that frame and as Ended in
  // the next, so that neither phase is lost.
  void TouchBegin(int32_t fingerId, Vector2 position);
  void TouchMove(int32_t fingerId, Vector2 position);
  void TouchEnd(int32_t fingerId, Vector2 position);
  void TouchCancel(int32_t fingerId);

  // The window lost focus: every held key and mouse button goes up (their release would never
  // arrive) and the touches are canceled.
  void ReleaseAll();

  // Text entry for a focused input field; the platform's handler (when set) shows its IME
  // candidate box by the rectangle (screen pixels, lower-left origin). The handler is not owned.
  void StartTextInput(const Rect& imeRect);
  void StopTextInput();
  bool textInputActive() const { return textInputActive_; }
  const Rect& imeRect() const { return imeRect_; }
  void SetTextInputHandler(TextInputHandler* handler) { textInputHandler_ = handler; }

  // Vibration: a HapticsRecorder until the platform sets its own.
  Haptics& haptics() { return *haptics_; }
  void SetHaptics(std::unique_ptr<Haptics> haptics);

  // Rolls the per-frame state over.
  void EndOfFrame() override;

 private:
  static constexpr int kKeySlots = static_cast<int>(KeyCode::Mouse6) + 1;

  struct TouchState {
    Touch touch;
    bool endPending = false;  // ended or canceled in the frame it began
    TouchPhase endPhase = TouchPhase::Ended;
  };

  // The bit of a code or mouse button; -1 outside the numbering (and None).
  static int Slot(KeyCode code);
  static int MouseSlot(int button);
  void Press(int slot);
  void Release(int slot);
  TouchState* FindTouch(int32_t fingerId);
  void FinishTouch(int32_t fingerId, TouchPhase phase, const Vector2* position);

  std::bitset<kKeySlots> held_;
  std::bitset<kKeySlots> down_;
  std::bitset<kKeySlots> up_;
  Vector2 mousePosition_;
  Vector2 scrollDelta_;
  std::string text_;
  std::vector<TouchState> touches_;
  bool textInputActive_ = false;
  Rect imeRect_;
  TextInputHandler* textInputHandler_ = nullptr;
  std::unique_ptr<Haptics> haptics_;
};

}  // namespace engine::input
