#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/font/TextLayout.h"
#include "engine/render/CachedText.h"

namespace engine::render {

class TextPainter;

// Text on the interface, in pixels: drawn where its owner says into whatever target and viewport
// are current (the window, after the cameras). The layout is kept until the text or the settings
// change, so a long text redrawn every frame costs only its drawing.
class ScreenText {
 public:
  explicit ScreenText(TextPainter& painter) : painter_(painter) {}

  std::string Text;
  font::TextSettings Settings;  // scale 1: one text pixel per output pixel
  float Alpha = 1;

  const font::TextLayout& Layout();
  Vector2 Size();  // of the laid-out text, in pixels
  int layoutCount() const { return cache_.layoutCount(); }

  // The box's top-left at `topLeft`, pixels from the target's top-left, y down.
  void Draw(Vector2 topLeft);

 private:
  TextPainter& painter_;
  CachedText cache_;
};

}  // namespace engine::render
