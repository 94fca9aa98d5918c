#pragma once

namespace engine {
struct Rect;
}

namespace engine::input {

// The platform's text entry: on-screen keyboard and the IME's candidate box near the field.
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  // The field's rectangle in screen pixels, lower-left origin.
  virtual void StartTextInput(const Rect& imeRect) = 0;
  virtual void StopTextInput() = 0;
};

}  // namespace engine::input
