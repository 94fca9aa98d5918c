#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/font/TextLayout.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine::ui {

// A label: (rich) text in a colour and size, aligned in its node's rectangle and wrapped to its
// width unless it overflows. Laid out once per change and kept, so redrawing costs no layout.
// Glyphs are set at the font size in canvas units and scale with the canvas (smoothly sampled).
class Text final : public Graphic {
 public:
  enum class Overflow : int32_t { Wrap = 0, Overflow = 1 };

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  const FontAsset& font() const { return font_; }
  void SetFont(const FontAsset& font);
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool rich);
  // Shown in upper case; text() stays as set.
  bool upperCase() const { return upperCase_; }
  void SetUpperCase(bool upper);
  Overflow horizontalOverflow() const { return overflow_; }
  void SetHorizontalOverflow(Overflow overflow);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  // The size the text wants: its widest line unwrapped, and its height wrapped to the current
  // width (canvas units).
  float preferredWidth();
  float preferredHeight();
  bool LayoutSize(int axis, float& minimum, float& preferred) override;

  // The layout as last drawn (canvas units, y down from the box's top-left), for tests.
  const font::TextLayout& layout() const { return layout_; }
  // Layouts made so far: a frame that changes nothing makes none.
  uint64_t layoutCount() const { return layoutCount_; }

 protected:
  void Populate(Mesh& mesh) override;

 private:
  font::TextSettings Settings(float width, float height) const;
  void Changed();

  std::string text_;
  int fontSize_ = 14;
  FontAsset font_;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool upperCase_ = false;
  Overflow overflow_ = Overflow::Wrap;
  float lineSpacing_ = 1;

  font::TextLayout layout_;
  font::TextSettings laidOutWith_;
  uint32_t laidOutFonts_ = ~0u;
  bool textChanged_ = true;
  uint64_t layoutCount_ = 0;
  // Measures kept until the text or its settings change.
  struct Measure {
    bool valid = false;
    font::TextSettings settings;
    Vector2 size;
    uint32_t fonts = 0;
  };
  Measure unwrapped_;
  Measure wrapped_;
  // The wrapped measure's whole layout: a top-aligned text sized to it draws exactly that, so
  // a fitted text is laid out once per change, not twice.
  font::TextLayout measuredLayout_;
};

}  // namespace engine::ui
