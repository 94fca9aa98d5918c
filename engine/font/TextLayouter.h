#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/font/TextLayout.h"

namespace engine::font {

class FontSet;

// Turns (rich) text into positioned glyph quads: lines broken at '\n', wrapped at spaces to the
// box width (a word longer than the box is broken between characters), each line aligned in the
// box, the block aligned in the box's height. Glyphs are rasterised into the atlases on first use.
class TextLayouter {
 public:
  explicit TextLayouter(FontSet& fonts) : fonts_(fonts) {}

  TextLayout Layout(std::string_view text, const TextSettings& settings);
  // The size the text takes: its widest line and the height of all its lines.
  Vector2 Measure(std::string_view text, const TextSettings& settings);

 private:
  FontSet& fonts_;
};

}  // namespace engine::font
