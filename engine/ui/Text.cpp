/*
 * Turns a string and its style into glyph quads, laying out again only when the text, its settings
 * or the fonts have changed. Setters that can alter the text's size call Changed, which drops the
 * kept measures and marks the layout dirty. LayoutSize then reports the preferred sizes, and
 * Populate builds the mesh, reusing the layout made for the height when it fits the box.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/font/TextLayouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Relies on the anchors being numbered in rows of three: MiddleRight is 5, so 5 % 3 = 2 is the
// right column and 5 / 3 = 1 the middle row.
font::HorizontalAlign Horizontal(TextAnchor anchor) {
  return static_cast<font::HorizontalAlign>(static_cast<int>(anchor) % 3);
}
font::VerticalAlign Vertical(TextAnchor anchor) {
  return static_cast<font::VerticalAlign>(static_cast<int>(anchor) / 3);
}

}  // namespace

void Text::Changed() {
  textChanged_ = true;
  unwrapped_.valid = wrapped_.valid = false;
  SetLayoutDirty();
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size < 1) size = 1;
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFont(const FontAsset& font) {
  if (font == font_) return;
  font_ = font;
  Changed();
}

void Text::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Changed();
}

// The settings carry the alignment, so Populate finds them changed and lays the text out again
// without the node's own layout being marked dirty.
void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  SetVerticesDirty();
}

void Text::SetSupportRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  Changed();
}

void Text::SetUpperCase(bool upper) {
  if (upper == upperCase_) return;
  upperCase_ = upper;
  Changed();
}

void Text::SetHorizontalOverflow(Overflow overflow) {
  if (overflow == overflow_) return;
  overflow_ = overflow;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  Changed();
}

font::TextSettings Text::Settings(float width, float height) const {
  font::TextSettings s;
  s.fontSize = fontSize_;
  s.color = {color_.r, color_.g, color_.b, 1};  // the alpha fades the mesh, not the layout
  s.bold = bold_ || font_.bold;
  s.richText = richText_;
  s.upperCase = upperCase_;
  s.width = width;
  s.height = height;
  s.wrap = overflow_ == Overflow::Wrap;
  s.horizontal = Horizontal(alignment_);
  s.vertical = Vertical(alignment_);
  s.lineSpacing = lineSpacing_;
  return s;
}

float Text::preferredWidth() {
  UiSystem& ui = UiSystem::Of(engine());
  auto* layouter = ui.layouter();
  if (!layouter || text_.empty()) return 0;
  const font::TextSettings s = Settings(0, 0);
  if (!unwrapped_.valid || !(unwrapped_.settings == s) || unwrapped_.fonts != ui.fontsVersion()) {
    unwrapped_ = {true, s, layouter->Measure(text_, s), ui.fontsVersion()};
  }
  return unwrapped_.size.x;
}

// Depends on the rectangle's current width when wrapping, so the width must be settled before the
// height is asked for. The whole layout is kept, not just its size, for Populate to draw.
float Text::preferredHeight() {
  UiSystem& ui = UiSystem::Of(engine());
  auto* layouter = ui.layouter();
  if (!layouter || text_.empty()) return 0;
  const float width = overflow_ == Overflow::Wrap ? rectTransform().size().x : 0;
  const font::TextSettings s = Settings(width, 0);
  if (!wrapped_.valid || !(wrapped_.settings == s) || wrapped_.fonts != ui.fontsVersion()) {
    measuredLayout_ = layouter->Layout(text_, s);
    wrapped_ = {true, s, {measuredLayout_.width, measuredLayout_.height}, ui.fontsVersion()};
    ++layoutCount_;
  }
  return wrapped_.size.y;
}

bool Text::LayoutSize(int axis, float& minimum, float& preferred) {
  minimum = 0;
  preferred = axis == 0 ? preferredWidth() : preferredHeight();
  return true;
}

void Text::Populate(Mesh& mesh) {
  UiSystem& ui = UiSystem::Of(engine());
  auto* layouter = ui.layouter();
  const Rect r = rectTransform().rect();
  if (!layouter || text_.empty()) {
    layout_ = {};
    return;
  }
  const font::TextSettings s = Settings(r.width, r.height);
  if (textChanged_ || !(s == laidOutWith_) || laidOutFonts_ != ui.fontsVersion()) {
    // The measure was made with no height, so it is compared with the height cleared. Only top
    // alignment may reuse it, as middle and bottom place the lines by the box's height. A valid
    // measure is never older than the text, since Changed clears it.
    font::TextSettings unboxed = s;
    unboxed.height = 0;
    if (wrapped_.valid && s.vertical == font::VerticalAlign::Top && unboxed == wrapped_.settings &&
        wrapped_.fonts == ui.fontsVersion()) {
      layout_ = measuredLayout_;
    } else {
      layout_ = layouter->Layout(text_, s);
      ++layoutCount_;
    }
    laidOutWith_ = s;
    laidOutFonts_ = ui.fontsVersion();
    textChanged_ = false;
  }
  const float top = r.y + r.height;
  for (const font::GlyphQuad& q : layout_.quads) {
    if (!q.atlas) continue;
    mesh.Use(nullptr, q.atlas);
    const float x0 = r.x + q.destination.x;
    // The layout counts y down from the box's top while the canvas counts up: with the top at 20,
    // a quad 5 down and 10 high spans y 5 to 15.
    const float y1 = top - q.destination.y;
    const Color c{q.color.r, q.color.g, q.color.b, q.color.a * color_.a};
    const auto& src = q.source;
    mesh.AddQuad({x0, y1 - q.destination.height}, {x0 + q.destination.width, y1},
                 {static_cast<float>(src.x), static_cast<float>(src.y + src.height)},
                 {static_cast<float>(src.x + src.width), static_cast<float>(src.y)}, c);
  }
}

}  // namespace engine::ui
