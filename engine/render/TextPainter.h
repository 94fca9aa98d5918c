#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/font/TextLayouter.h"

struct SDL_Renderer;

namespace engine::font {
class FontSet;
class GlyphAtlas;
struct TextLayout;
}  // namespace engine::font

namespace engine::render {

class Texture;

// Draws laid-out text through one SDL renderer: each glyph atlas is uploaded as a texture on
// first use and again whenever its pixels changed, and every glyph is copied from it, tinted by
// its colour. Shared by world text and the interface.
class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, font::FontSet& fonts);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  font::TextLayouter& layouter() { return layouter_; }

  // The layout's box top-left at `topLeft` (pixels of the current target, y down), each layout
  // pixel `pixels` output pixels wide, every colour's alpha times `alpha`.
  void Draw(const font::TextLayout& layout, Vector2 topLeft, float pixels = 1, float alpha = 1);

  size_t uploadCount() const { return uploads_; }

 private:
  struct Upload {
    std::shared_ptr<Texture> texture;
    uint32_t version = 0;
  };
  Texture* TextureOf(const font::GlyphAtlas& atlas);

  SDL_Renderer* renderer_;
  font::TextLayouter layouter_;
  std::unordered_map<const font::GlyphAtlas*, Upload> textures_;
  size_t uploads_ = 0;
};

}  // namespace engine::render
