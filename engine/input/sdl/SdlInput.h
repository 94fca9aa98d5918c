#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/input/TextInputHandler.h"

union SDL_Event;

namespace engine::input {

class Input;

// Feeds SDL's events into an engine's Input. Positions come out in screen pixels with the origin
// at the lower left (SDL's is the upper left). Keys read in the saved-table numbering; SDL's
// mouse buttons (left, middle, right, x1, x2, ...) become Mouse0 (left), Mouse1 (right), Mouse2
// (middle), Mouse3.. Fingers get small ids, the lowest free one first. With mouse-as-touch (the
// mobile layout on desktop) the left button also drives a touch. Losing the window's focus
// releases everything held. Registers itself as the input's text entry while it lives: typed
// text arrives only between StartTextInput and StopTextInput (a focused field). Make it after
// SDL's video is up, which turns text entry on.
class SdlInput final : public TextInputHandler {
 public:
  static constexpr int kMaxFingers = 16;  // more at once are ignored

  explicit SdlInput(Input& input, int screenWidth = 0, int screenHeight = 0);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The window's size in pixels (taken from resize events as well).
  void SetScreenSize(int width, int height);
  void SetMouseAsTouch(bool enabled);
  bool mouseAsTouch() const { return mouseAsTouch_; }

  // One event; true when it was an input or focus event.
  bool Handle(const SDL_Event& event);
  // Every event waiting in SDL's queue; false once the program was asked to quit.
  bool PumpEvents();

  void StartTextInput(const Rect& imeRect) override;
  void StopTextInput() override;

 private:
  struct Finger {
    int64_t touchId;
    int64_t fingerId;
    int32_t id;
  };
  // The touch made by the mouse: no device of SDL's has this id.
  static constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();

  float FlipY(float y) const { return static_cast<float>(height_) - y; }
  void MouseButton(const SDL_Event& event, bool down);
  int32_t FingerBegin(int64_t touchId, int64_t fingerId);
  int32_t FindFinger(int64_t touchId, int64_t fingerId) const;
  void FingerEnd(int64_t touchId, int64_t fingerId);

  Input& input_;
  int width_;
  int height_;
  bool mouseAsTouch_ = false;
  std::vector<Finger> fingers_;
};

}  // namespace engine::input
