/*
 * Turns a string and its settings into positioned glyph quads. Layout gets styled runs from
 * RichText, Resolve turns them into one item per character with its atlas and glyph, BreakLines
 * cuts the items into lines, and two passes follow: the first sizes the lines and the block, the
 * second places glyphs, since alignment needs the totals. Both the breaking and the placing
 * measure through Advance, so widths and positions agree.
 */
#include "engine/font/TextLayouter.h"

#include <cmath>

#include "engine/font/FontSet.h"
#include "engine/font/RichText.h"
#include "engine/font/Utf8.h"

namespace engine::font {

namespace {

// A line break has a null glyph, so code that reads the glyph must keep to the drawn range of a
// line.
struct Item {
  char32_t c = 0;
  GlyphAtlas* atlas = nullptr;
  float scale = 1;  // of the glyph from its atlas
  const Glyph* glyph = nullptr;
  Color color;
};

struct Line {
  size_t begin = 0;
  size_t end = 0;     // drawn items end here
  size_t metric = 0;  // an item whose font sizes the line when it has none drawn
  float width = 0;
};

bool IsBreakable(char32_t c) { return c == U' ' || c == 0x3000; }

// Serves both alignment enums, which share the numbering 0 for start, 1 for middle and 2 for end.
float AlignFactor(int align) { return align == 0 ? 0.0f : (align == 1 ? 0.5f : 1.0f); }

std::vector<Item> Resolve(FontSet& fonts, const std::vector<TextRun>& runs, bool upperCase) {
  std::vector<Item> items;
  for (const auto& run : runs) {
    SizedAtlas sized = fonts.Atlas(run.style.bold, run.style.size);
    if (!sized.atlas) continue;
    for (char32_t c : run.text) {
      Item item{upperCase ? ToUpper(c) : c, sized.atlas, sized.scale, nullptr, run.style.color};
      // Keeps a pointer into the atlas while later characters are still being added, which relies
      // on stored glyphs staying at their address.
      if (c != U'\n') item.glyph = &sized.atlas->Get(item.c);
      items.push_back(item);
    }
  }
  return items;
}

// The pen's move for an item after the one before it on the same line.
float Advance(const std::vector<Item>& items, size_t i, size_t lineBegin) {
  const Item& item = items[i];
  float advance = static_cast<float>(item.glyph->advance);
  // Kerning applies only between neighbours on one line and from one atlas; a change of face or
  // size has no pair to look up. It is in atlas pixels, so it is scaled together with the advance.
  if (i > lineBegin && items[i - 1].atlas == item.atlas && items[i - 1].glyph)
    advance += static_cast<float>(item.atlas->Kerning(items[i - 1].c, item.c));
  return advance * item.scale;
}

// Also moves the caller's end back over trailing spaces, so that they do not shift centred or
// right-aligned lines.
float DrawnWidth(const std::vector<Item>& items, size_t begin, size_t& end) {
  while (end > begin && IsBreakable(items[end - 1].c)) --end;
  float x = 0;
  for (size_t i = begin; i < end; ++i) x += Advance(items, i, begin);
  return x;
}

std::vector<Line> BreakLines(const std::vector<Item>& items, float wrapWidth) {
  std::vector<Line> lines;
  size_t begin = 0;
  // SIZE_MAX means that the current line has no space to break at.
  size_t lastSpace = SIZE_MAX;
  float x = 0;
  auto finish = [&](size_t end, size_t metric, size_t next) {
    Line line{begin, end, metric, 0};
    line.width = DrawnWidth(items, line.begin, line.end);
    lines.push_back(line);
    begin = next;
    lastSpace = SIZE_MAX;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const char32_t c = items[i].c;
    if (c == U'\n') {
      // The line break itself serves as the metric, so an empty line takes its height from the
      // font in force there.
      finish(i, i, i + 1);
      x = 0;
      continue;
    }
    float advance = Advance(items, i, begin);
    // Requiring i > begin puts at least one character on a line, however narrow the box. Spaces
    // never force a break; they may hang past the edge.
    if (wrapWidth > 0 && i > begin && !IsBreakable(c) && x + advance > wrapWidth) {
      size_t next = i;
      size_t end = i;
      // With 10-pixel characters and a width of 50, "aaa bbb" overflows at the second b; the line
      // ends at the space and the next starts at the first b. Without a space it would break right
      // before the overflowing character.
      if (lastSpace != SIZE_MAX) {
        end = lastSpace;
        next = lastSpace + 1;
      }
      finish(end, begin, next);
      while (begin < i && IsBreakable(items[begin].c)) ++begin;
      // Characters after the space have moved to the new line, so the pen is measured afresh; the
      // first of them no longer has kerning.
      x = 0;
      for (size_t j = begin; j < i; ++j) x += Advance(items, j, begin);
      advance = Advance(items, i, begin);
    }
    if (IsBreakable(c)) lastSpace = i;
    x += advance;
  }
  // A final line break opens one more, empty line, so "a\n" counts as two lines. Its metric is
  // clamped to the last item, as begin is already past the end.
  if (begin < items.size() || (!items.empty() && items.back().c == U'\n'))
    finish(items.size(), items.empty() ? 0 : std::min(begin, items.size() - 1), items.size());
  return lines;
}

}  // namespace

TextLayout TextLayouter::Layout(std::string_view text, const TextSettings& settings) {
  TextStyle base{settings.color, settings.fontSize, settings.bold};
  auto runs = settings.richText ? RichText::Parse(text, base) : RichText::Plain(text, base);
  std::vector<Item> items = Resolve(fonts_, runs, settings.upperCase);
  std::vector<Line> lines = BreakLines(items, settings.wrap ? settings.width : 0);

  TextLayout layout;
  layout.scale = settings.scale;
  layout.lineCount = static_cast<int>(lines.size());
  struct LineBox {
    float ascent = 0;
    float height = 0;
  };
  std::vector<LineBox> boxes(lines.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    LineBox& box = boxes[l];
    auto measure = [&](const Item& item) {
      box.ascent = std::max(box.ascent, static_cast<float>(item.atlas->Ascent()) * item.scale);
      box.height = std::max(box.height, static_cast<float>(item.atlas->LineSkip()) * item.scale);
    };
    for (size_t i = line.begin; i < line.end; ++i) measure(items[i]);
    // Nothing is drawn on this line, so without the metric item it would have no height.
    if (line.end == line.begin) measure(items[line.metric]);
    box.height = std::round(box.height * settings.lineSpacing);
    layout.width = std::max(layout.width, line.width);
    layout.height += box.height;
  }

  // Without a width, lines are aligned against the widest one.
  const float boxWidth = settings.width > 0 ? settings.width : layout.width;
  float y = 0;
  if (settings.height > 0)
    y = std::floor((settings.height - layout.height) *
                   AlignFactor(static_cast<int>(settings.vertical)));
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x =
        std::floor((boxWidth - line.width) * AlignFactor(static_cast<int>(settings.horizontal)));
    const float baseline = y + boxes[l].ascent;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items[i];
      // Takes the item's own advance out again, leaving just the kerning to apply before drawing:
      // an advance of 10 with kerning -2 gives 8 - 10 = -2. The advance itself follows after the
      // quad.
      x += Advance(items, i, line.begin) - item.glyph->advance * item.scale;
      const Glyph& g = *item.glyph;
      if (g.source.width > 0) {
        GlyphQuad quad;
        quad.atlas = item.atlas;
        quad.source = g.source;
        // Glyphs hang from one shared baseline, so mixed sizes line up: with ascent 12 and offsetY
        // 3, the bitmap's top is 9 pixels above it.
        quad.destination = {
            x + static_cast<float>(g.offsetX) * item.scale,
            baseline + static_cast<float>(g.offsetY - item.atlas->Ascent()) * item.scale,
            static_cast<float>(g.source.width) * item.scale,
            static_cast<float>(g.source.height) * item.scale};
        quad.color = item.color;
        layout.quads.push_back(quad);
      }
      x += static_cast<float>(g.advance) * item.scale;
    }
    y += boxes[l].height;
  }
  return layout;
}

// Does a full layout, so it costs as much as Layout and also rasterises glyphs not yet in an
// atlas.
Vector2 TextLayouter::Measure(std::string_view text, const TextSettings& settings) {
  TextLayout layout = Layout(text, settings);
  return {layout.width, layout.height};
}

}  // namespace engine::font
