#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/font/TextLayout.h"

namespace engine::font {

class TextLayouter;

// A long, often redrawn text made of separate paragraphs, such as the chat: each paragraph is
// laid out once and kept while it stays in the list, so adding a line and dropping the oldest
// lays out one paragraph, not the whole block. Paragraphs stack top to bottom; the block as a
// whole is aligned in the settings' height. Only the paragraphs currently set are kept.
class TextBlock {
 public:
  TextBlock(TextLayouter& layouter, const TextSettings& settings);
  ~TextBlock();

  // Other settings lay everything out again.
  void SetSettings(const TextSettings& settings);
  void SetParagraphs(const std::vector<std::string>& paragraphs);

  // The whole block; put together again only after a change.
  const TextLayout& Layout();
  // How many paragraphs the last SetParagraphs had to lay out.
  int LaidOutLastTime() const { return laidOut_; }

 private:
  struct Entry;

  TextLayouter& layouter_;
  TextSettings settings_;
  std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
  std::vector<const Entry*> order_;
  TextLayout composed_;
  bool dirty_ = true;
  int laidOut_ = 0;
};

}  // namespace engine::font
