/*
 * Keeps one finished layout per distinct paragraph and stacks them into a single block on demand.
 * SetParagraphs reuses or creates entries, drops those no longer listed and marks the block dirty
 * if anything differs; Layout then rebuilds the combined quads once and returns the same object
 * until the next change.
 */
#include "engine/font/TextBlock.h"

#include <algorithm>
#include <cmath>

#include "engine/font/TextLayouter.h"

namespace engine::font {

// Held through unique_ptr, so the pointers in order_ stay valid when the map rehashes.
struct TextBlock::Entry {
  std::string text;
  TextLayout layout;
  bool used = false;
};

TextBlock::TextBlock(TextLayouter& layouter, const TextSettings& settings)
    : layouter_(layouter), settings_(settings) {}

TextBlock::~TextBlock() = default;

void TextBlock::SetSettings(const TextSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  std::vector<std::string> texts;
  texts.reserve(order_.size());
  // The texts are copied first because order_ points into the entries about to be destroyed.
  for (const Entry* entry : order_) texts.push_back(entry->text);
  entries_.clear();
  order_.clear();
  SetParagraphs(texts);
}

void TextBlock::SetParagraphs(const std::vector<std::string>& paragraphs) {
  TextSettings each = settings_;
  each.height = 0;  // paragraphs stack from the top; the block is aligned as a whole
  laidOut_ = 0;
  for (auto& [text, entry] : entries_) entry->used = false;
  std::vector<const Entry*> order;
  order.reserve(paragraphs.size());
  for (const auto& text : paragraphs) {
    // Equal paragraphs share one entry: a line listed twice is laid out once but appears twice in
    // the order.
    auto& entry = entries_[text];
    if (!entry) {
      entry = std::make_unique<Entry>();
      entry->text = text;
      entry->layout = layouter_.Layout(text, each);
      ++laidOut_;
    }
    entry->used = true;
    order.push_back(entry.get());
  }
  std::erase_if(entries_, [](const auto& pair) { return !pair.second->used; });
  // Moving or removing paragraphs lays out nothing yet still changes the block, so the order is
  // compared too.
  if (order != order_ || laidOut_ > 0) dirty_ = true;
  order_ = std::move(order);
}

const TextLayout& TextBlock::Layout() {
  if (!dirty_) return composed_;
  dirty_ = false;
  composed_.quads.clear();  // keeps its storage: the block is put together again often
  composed_.width = composed_.height = 0;
  composed_.lineCount = 0;
  composed_.scale = settings_.scale;
  size_t quads = 0;
  for (const Entry* entry : order_) {
    quads += entry->layout.quads.size();
    composed_.width = std::max(composed_.width, entry->layout.width);
    composed_.height += entry->layout.height;
    composed_.lineCount += entry->layout.lineCount;
  }
  composed_.quads.reserve(quads);
  float y = 0;
  if (settings_.height > 0) {
    float factor = settings_.vertical == VerticalAlign::Top
                       ? 0.0f
                       : (settings_.vertical == VerticalAlign::Middle ? 0.5f : 1.0f);
    // Floored to stay on whole pixels: a 41-pixel block centred in 100 starts at 29. A block
    // taller than the box gets a negative start unless aligned to the top.
    y = std::floor((settings_.height - composed_.height) * factor);
  }
  for (const Entry* entry : order_) {
    // The quad is copied, so the cached one stays relative to its own paragraph and can be placed
    // elsewhere next time.
    for (GlyphQuad quad : entry->layout.quads) {
      quad.destination.y += y;
      composed_.quads.push_back(quad);
    }
    y += entry->layout.height;
  }
  return composed_;
}

}  // namespace engine::font
