/*
 * Keeps the last layout and makes a new one only when the text or settings differ or Invalidate
 * was called.
 */
#include "engine/render/CachedText.h"

#include "engine/font/TextLayouter.h"

namespace engine::render {

// The reference points into this object, and the next new layout overwrites it.
const font::TextLayout& CachedText::Get(font::TextLayouter& layouter, std::string_view text,
                                        const font::TextSettings& settings) {
  if (valid_ && text == text_ && settings == settings_) return layout_;
  text_.assign(text);
  settings_ = settings;
  layout_ = layouter.Layout(text_, settings_);
  valid_ = true;
  ++layoutCount_;
  return layout_;
}

}  // namespace engine::render
