#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/font/GlyphAtlas.h"

namespace engine::font {

enum class HorizontalAlign : int32_t { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlign : int32_t { Top = 0, Middle = 1, Bottom = 2 };

// Where and how a text is laid out.
struct TextSettings {
  int fontSize = 14;  // pixels
  Color color{1, 1, 1, 1};
  bool bold = false;
  bool richText = true;
  bool upperCase = false;  // display only: tags and their values are read first
  // The box: a width above zero wraps lines to it and aligns them in it; a height above zero
  // aligns the block vertically in it. Without a box, text starts at the origin.
  float width = 0;
  float height = 0;
  bool wrap = true;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  float lineSpacing = 1;
  // World units per pixel, for text drawn in the world; 1 on the interface.
  float scale = 1;
  bool operator==(const TextSettings&) const = default;
};

// A rectangle in pixels, y down from the top-left of the text's box.
struct QuadRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  constexpr bool operator==(const QuadRect&) const = default;
};

// One glyph to draw: the source rectangle in its atlas, where it goes and in which colour.
struct GlyphQuad {
  const GlyphAtlas* atlas = nullptr;
  PixelRect source;
  QuadRect destination;
  Color color;
};

// A laid-out text: quads in pixels. World text multiplies positions and sizes by scale to get
// units (and flips y, which points up in the world).
struct TextLayout {
  std::vector<GlyphQuad> quads;
  float width = 0;   // of the widest line
  float height = 0;  // of all lines
  int lineCount = 0;
  float scale = 1;
};

}  // namespace engine::font
