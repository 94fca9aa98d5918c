/*
 * Turns a stream of key, mouse, text and touch events into state that stays readable for a whole
 * frame. Keys and mouse buttons share three bitsets, one bit per slot: Press and Release change
 * the held bit and leave a mark in the down or up bits. Touches live in a list and move through
 * their phases. EndOfFrame clears the marks and advances the phases, so events must be fed before
 * the frame's readers run and EndOfFrame must come after them.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "engine/input/TextInputHandler.h"

namespace engine::input {
namespace {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view text) {
  // Each pass checks one character: the lead byte gives the number of following bytes and the top
  // bits of the code point. C0 and C1 are refused as leads because they could only start overlong
  // forms.
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      point = c & 0x07;
    } else {
      return false;
    }
    // The last byte of the character must exist: with 3 bytes of text, a three-byte lead at index
    // 1 would need index 3.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233,
      // U+00E9.
      point = (point << 6) | (next & 0x3F);
    }
    // The lead byte alone does not settle these cases: E0 80 80 is an overlong zero, and F4 90 80
    // 80 comes to 0x110000, one past the end.
    if ((extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

Input::Input() : haptics_(std::make_unique<HapticsRecorder>()) {}

// Defined here because the unique_ptr member needs the full Haptics type to delete it, and the
// header only declares it.
Input::~Input() = default;

Input& Input::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<Input>()) return *found;
  return engine.AddSubsystem<Input>();
}

Input& Input::Current() { return Of(Engine::Current()); }

int Input::Slot(KeyCode code) {
  auto value = static_cast<int32_t>(code);
  return value > 0 && value < kKeySlots ? value : -1;
}

int Input::MouseSlot(int button) {
  // Counts on Mouse0 to Mouse6 being consecutive. Since the slots are shared, GetKey(Mouse0) and
  // GetMouseButton(0) read the same bit.
  return button >= 0 && button < kMouseButtons ? static_cast<int>(KeyCode::Mouse0) + button : -1;
}

bool Input::GetKey(KeyCode code) const {
  int slot = Slot(code);
  return slot >= 0 && held_[slot];
}

bool Input::GetKeyDown(KeyCode code) const {
  int slot = Slot(code);
  return slot >= 0 && down_[slot];
}

bool Input::GetKeyUp(KeyCode code) const {
  int slot = Slot(code);
  return slot >= 0 && up_[slot];
}

bool Input::GetMouseButton(int button) const {
  int slot = MouseSlot(button);
  return slot >= 0 && held_[slot];
}

bool Input::GetMouseButtonDown(int button) const {
  int slot = MouseSlot(button);
  return slot >= 0 && down_[slot];
}

bool Input::GetMouseButtonUp(int button) const {
  int slot = MouseSlot(button);
  return slot >= 0 && up_[slot];
}

Touch Input::GetTouch(int index) const {
  // An index is only a place in this frame's list and can shift when an ended touch is removed;
  // fingerId is what follows a finger across frames.
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input: touch index {} out of range (touchCount {})", index, touchCount());
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)].touch;
}

void Input::Press(int slot) {
  if (held_[slot]) return;
  held_[slot] = true;
  down_[slot] = true;
}

// The down mark stays set, which is how a quick tap reads as both down and up in its frame.
void Input::Release(int slot) {
  if (!held_[slot]) return;
  held_[slot] = false;
  up_[slot] = true;
}

void Input::KeyDown(KeyCode code) {
  if (code == KeyCode::None) return;
  if (int slot = Slot(code); slot >= 0) {
    Press(slot);
  } else {
    Log::Warning("Input: key code {} is outside the key numbering", static_cast<int32_t>(code));
  }
}

void Input::KeyUp(KeyCode code) {
  if (code == KeyCode::None) return;
  if (int slot = Slot(code); slot >= 0) {
    Release(slot);
  } else {
    Log::Warning("Input: key code {} is outside the key numbering", static_cast<int32_t>(code));
  }
}

void Input::MouseMove(Vector2 position) { mousePosition_ = position; }

void Input::MouseButtonDown(int button) {
  if (int slot = MouseSlot(button); slot >= 0) {
    Press(slot);
  } else {
    Log::Warning("Input: no mouse button {}", button);
  }
}

void Input::MouseButtonUp(int button) {
  if (int slot = MouseSlot(button); slot >= 0) {
    Release(slot);
  } else {
    Log::Warning("Input: no mouse button {}", button);
  }
}

// Adds up, since several wheel events can arrive in one frame.
void Input::MouseScroll(Vector2 delta) { scrollDelta_ += delta; }

void Input::Text(std::string_view utf8) {
  if (!ValidUtf8(utf8)) {
    Log::Warning("Input: dropped {} bytes of text that are not valid UTF-8", utf8.size());
    return;
  }
  text_.append(utf8);
}

// The pointer leads into touches_ and is good only until a touch is added or removed.
Input::TouchState* Input::FindTouch(int32_t fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const TouchState& s) { return s.touch.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::TouchBegin(int32_t fingerId, Vector2 position) {
  // An entry already in the list is overwritten whole, which also clears endPending; otherwise
  // EndOfFrame would end the new touch with the old one's phase.
  TouchState* state = FindTouch(fingerId);
  if (state == nullptr) {
    touches_.push_back({});
    state = &touches_.back();
  }
  // A finger id the platform reuses starts a new touch.
  *state = TouchState{Touch{fingerId, position, TouchPhase::Began}};
}

void Input::TouchMove(int32_t fingerId, Vector2 position) {
  TouchState* state = FindTouch(fingerId);
  // A touch whose end is pending still shows as Began, but its position stays where it ended.
  if (state == nullptr || state->endPending) return;
  Touch& touch = state->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
  touch.position = position;
  // Began stays Began for its whole first frame.
  if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
}

void Input::TouchEnd(int32_t fingerId, Vector2 position) {
  FinishTouch(fingerId, TouchPhase::Ended, &position);
}

void Input::TouchCancel(int32_t fingerId) { FinishTouch(fingerId, TouchPhase::Canceled, nullptr); }

void Input::FinishTouch(int32_t fingerId, TouchPhase phase, const Vector2* position) {
  TouchState* state = FindTouch(fingerId);
  if (state == nullptr || state->endPending) return;
  Touch& touch = state->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
  if (position != nullptr) touch.position = *position;
  // Frame 1 keeps showing Began; its EndOfFrame puts in endPhase, frame 2 shows that, and the next
  // EndOfFrame removes the touch.
  if (touch.phase == TouchPhase::Began) {
    state->endPending = true;
    state->endPhase = phase;
  } else {
    touch.phase = phase;
  }
}

void Input::ReleaseAll() {
  for (int slot = 0; slot < kKeySlots; ++slot) Release(slot);
  // Canceling changes phases but never the list's size, so the loop may run over touches_ itself.
  for (TouchState& state : touches_) TouchCancel(state.touch.fingerId);
}

void Input::StartTextInput(const Rect& imeRect) {
  textInputActive_ = true;
  // Kept even without a handler, so that one attached later can take over an entry already under
  // way, as SdlInput's constructor does.
  imeRect_ = imeRect;
  if (textInputHandler_ != nullptr) textInputHandler_->StartTextInput(imeRect);
}

void Input::StopTextInput() {
  if (!textInputActive_) return;
  textInputActive_ = false;
  if (textInputHandler_ != nullptr) textInputHandler_->StopTextInput();
}

void Input::SetHaptics(std::unique_ptr<Haptics> haptics) {
  // Null brings the recorder back, so haptics() always has an object to return. The old device is
  // destroyed, and references to it end here.
  haptics_ = haptics ? std::move(haptics) : std::make_unique<HapticsRecorder>();
}

void Input::EndOfFrame() {
  down_.reset();
  up_.reset();
  text_.clear();
  scrollDelta_ = {};
  // Removal must come before the pending ends are applied below; the other way round, a short
  // touch would vanish before any frame saw it end.
  std::erase_if(touches_, [](const TouchState& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  for (TouchState& state : touches_) {
    if (state.endPending) {
      state.touch.phase = state.endPhase;
      state.endPending = false;
    } else {
      state.touch.phase = TouchPhase::Stationary;
    }
  }
}

}  // namespace engine::input
