#pragma once
#include <string>
#include <string_view>

#include "engine/font/TextLayout.h"

namespace engine::font {
class TextLayouter;
}

namespace engine::render {

// The layout of one text, kept while neither the text nor its settings change: a text drawn
// every frame (a name over a head, a label) is laid out once, not once a frame.
class CachedText {
 public:
  const font::TextLayout& Get(font::TextLayouter& layouter, std::string_view text,
                              const font::TextSettings& settings);
  // Lays out again on the next Get (the fonts changed).
  void Invalidate() { valid_ = false; }
  // How many times a layout was made, for tests of the cache.
  int layoutCount() const { return layoutCount_; }

 private:
  std::string text_;
  font::TextSettings settings_;
  font::TextLayout layout_;
  bool valid_ = false;
  int layoutCount_ = 0;
};

}  // namespace engine::render
