/*
 * Rasterises characters the first time they are asked for and packs their inked pixels into one
 * growing surface. Get answers from the glyph map or calls Add, which renders and crops, asks
 * Reserve for a place on the current shelf and copies the coverage there; Reserve calls Grow when
 * the shelf runs past the bottom. Growth is paid from a pixel budget shared with other atlases,
 * and the destructor pays it back. When anything fails, the caller gets the replacement glyph
 * chosen in the constructor.
 */
#include "engine/font/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/font/Utf8.h"

namespace engine::font {

namespace {

constexpr int kPadding = 1;

// Doubles from 256 until about sixteen glyphs of this size fit side by side, stopping at 2048:
// size 14 needs 224 and gets 256, size 40 needs 640 and gets 1024.
int AtlasWidth(int size) {
  int width = 256;
  while (width < size * 16 && width < 2048) width *= 2;
  return width;
}

SDL_Surface* NewSurface(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    // Transparent white, not transparent black, so that filtering across a glyph's edge changes
    // only the alpha and leaves no dark fringe.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  }
  return s;
}

}  // namespace

GlyphAtlas::GlyphAtlas(_TTF_Font* font, int size, bool bold, AtlasBudget& budget)
    : font_(font), size_(size), bold_(bold), budget_(budget) {
  ascent_ = TTF_FontAscent(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
  int width = AtlasWidth(size);
  int height = std::min(kMaxHeight, std::max(64, lineSkip_ * 4));
  // The starting surface is charged without asking whether the budget covers it; only Grow checks.
  // The remainder can therefore drop below zero, after which no atlas can grow.
  budget_.remainingPixels -= static_cast<int64_t>(width) * height;
  surface_ = NewSurface(width, height);
  // Needs the surface in place, since Add returns null without one. The last resort, empty_, has
  // no pixels and no advance, so replacement_ is never null once the constructor ends.
  replacement_ = Add(kReplacementCharacter);
  if (!replacement_) replacement_ = Add(U'?');
  if (!replacement_) replacement_ = &empty_;
}

GlyphAtlas::~GlyphAtlas() {
  if (surface_) {
    budget_.remainingPixels += static_cast<int64_t>(surface_->w) * surface_->h;
    SDL_FreeSurface(surface_);
  }
  TTF_CloseFont(font_);
}

const Glyph& GlyphAtlas::Get(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  // Characters the face lacks are not remembered one by one: their number is unbounded.
  if (c > 0x10FFFF || !TTF_GlyphIsProvided32(font_, c)) return *replacement_;
  const Glyph* added = Add(c);
  return added ? *added : *replacement_;
}

int GlyphAtlas::Kerning(char32_t left, char32_t right) {
  // The left character fills the upper 32 bits, so "AV" and "VA" are separate entries.
  const uint64_t pair = static_cast<uint64_t>(left) << 32 | right;
  auto it = kerning_.find(pair);
  if (it != kerning_.end()) return it->second;
  if (kerning_.size() >= kMaxKerningPairs) kerning_.clear();
  const int kerning = TTF_GetFontKerningSizeGlyphs32(font_, left, right);
  kerning_.emplace(pair, kerning);
  return kerning;
}

const Glyph* GlyphAtlas::Add(char32_t c) {
  if (!surface_ || !TTF_GlyphIsProvided32(font_, c)) return nullptr;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return nullptr;
  Glyph glyph;
  glyph.advance = advance;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, c, SDL_Color{255, 255, 255, 255});
  if (rendered) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    // Crop to the inked pixels; the rendered surface starts at the ascent line, with the pen
    // moved right by any overhang to the left.
    const auto* px = static_cast<const uint8_t*>(argb->pixels);
    // The bounds start inside out. If no pixel has coverage, right stays -1 and the glyph is
    // stored with its advance alone, taking no atlas room.
    int left = argb->w, right = -1, top = argb->h, bottom = -1;
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x)
        if (px[y * argb->pitch + x * 4 + 3] != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right >= 0) {
      int w = right - left + 1, h = bottom - top + 1;
      PixelRect place;
      // A glyph without room is not stored, so a later Get tries it again; the flag keeps the
      // warning to one per atlas.
      if (!Reserve(w, h, place)) {
        SDL_FreeSurface(argb);
        if (!warnedFull_) {
          warnedFull_ = true;
          Log::Warning("Glyph atlas of size {} is full; further characters show as U+FFFD", size_);
        }
        return nullptr;
      }
      auto* dst = static_cast<uint8_t*>(surface_->pixels);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t* d = dst + (place.y + y) * surface_->pitch + (place.x + x) * 4;
          d[0] = d[1] = d[2] = 255;
          d[3] = px[(top + y) * argb->pitch + (left + x) * 4 + 3];
        }
      glyph.source = place;
      // With minX at -2 the rendered image begins 2 pixels left of the pen, so ink in column 0
      // gets offset -2. A positive minX needs no correction.
      glyph.offsetX = left - std::max(0, -minX);
      glyph.offsetY = top;
      ++version_;
    }
    SDL_FreeSurface(argb);
  }
  // Get and replacement_ hand out addresses of map values; an unordered_map keeps these in place
  // when it rehashes.
  return &glyphs_.emplace(c, glyph).first->second;
}

bool GlyphAtlas::Reserve(int width, int height, PixelRect& place) {
  // Starting a new shelf cannot help a glyph wider than the whole surface.
  if (width + kPadding > surface_->w) return false;
  if (shelfX_ + width + kPadding > surface_->w) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // The shelf may have to become taller for this glyph: at y 40 with height 20, a 25-pixel glyph
  // needs 40 + 26 = 66 rows, so a 64-row surface must grow.
  int needed = shelfY_ + std::max(shelfHeight_, height + kPadding);
  if (needed > surface_->h && !Grow(needed)) return false;
  place = {shelfX_, shelfY_, width, height};
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

bool GlyphAtlas::Grow(int minHeight) {
  int height = surface_->h;
  while (height < minHeight) height *= 2;
  // Doubling can step over the limit: a surface that began at 120 rows reaches 3840 and is refused
  // 7680.
  if (height > kMaxHeight) return false;
  int64_t extra = static_cast<int64_t>(surface_->w) * (height - surface_->h);
  if (extra > budget_.remainingPixels) return false;
  SDL_Surface* bigger = NewSurface(surface_->w, height);
  if (!bigger) return false;
  // Rows are copied one by one because each surface has its own pitch. Every glyph keeps its
  // coordinates, as only rows below are added.
  for (int y = 0; y < surface_->h; ++y)
    std::memcpy(static_cast<uint8_t*>(bigger->pixels) + y * bigger->pitch,
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                static_cast<size_t>(surface_->w) * 4);
  budget_.remainingPixels -= extra;
  SDL_FreeSurface(surface_);
  // The old surface is gone from here on, so a pointer from an earlier Surface() call must not be
  // kept across a call that may add glyphs.
  surface_ = bigger;
  ++version_;
  return true;
}

}  // namespace engine::font
