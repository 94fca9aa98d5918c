#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Surface;
struct _TTF_Font;

namespace engine::font {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// One glyph's place in its atlas and how it sits on a line.
struct Glyph {
  PixelRect source;  // empty for blanks such as the space
  int offsetX = 0;   // bitmap's left edge from the pen position
  int offsetY = 0;   // bitmap's top edge below the font's ascent line
  int advance = 0;
};

// Pixels shared by every atlas of a font set, so that text from players cannot make them grow
// without end.
struct AtlasBudget {
  int64_t remainingPixels = 0;
};

// The glyphs of one face at one pixel size, rasterised on first use into one RGBA surface: white
// with the coverage in alpha, so that a colour modulates it. The surface only grows (glyph
// rectangles stay valid); Version() changes whenever its pixels do, for whoever uploads it.
// A character the face lacks, or one that no longer fits, shows as U+FFFD.
class GlyphAtlas {
 public:
  static constexpr int kMaxHeight = 4096;

  // Takes ownership of the font.
  GlyphAtlas(_TTF_Font* font, int size, bool bold, AtlasBudget& budget);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  const Glyph& Get(char32_t c);
  int Kerning(char32_t left, char32_t right);

  int Size() const { return size_; }
  bool Bold() const { return bold_; }
  int Ascent() const { return ascent_; }
  int LineSkip() const { return lineSkip_; }
  SDL_Surface* Surface() const { return surface_; }
  uint32_t Version() const { return version_; }
  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  const Glyph* Add(char32_t c);
  bool Reserve(int width, int height, PixelRect& place);
  bool Grow(int minHeight);

  _TTF_Font* font_;
  int size_;
  bool bold_;
  AtlasBudget& budget_;
  int ascent_ = 0;
  int lineSkip_ = 0;
  SDL_Surface* surface_ = nullptr;
  uint32_t version_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  // Asking the face for each pair is most of a layout's cost; the pairs players can make are
  // many, so the memory of them is emptied when full.
  static constexpr size_t kMaxKerningPairs = 8192;
  std::unordered_map<uint64_t, int> kerning_;
  const Glyph* replacement_ = nullptr;
  Glyph empty_;
  bool warnedFull_ = false;
  // Shelf packing: glyphs left to right in rows as tall as their tallest glyph.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine::font
