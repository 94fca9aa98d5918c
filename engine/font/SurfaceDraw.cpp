/*
 * Composites laid-out glyph quads onto an SDL surface on the CPU. DrawLayout locks the target,
 * rounds each quad to whole pixels, clips it, and for each pixel left picks the nearest atlas
 * pixel, combines its coverage with the quad's alpha and blends. ReadPixel and WritePixel move raw
 * values in the target's own format, while SDL converts between those and colour channels.
 */
#include "engine/font/SurfaceDraw.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/font/TextLayout.h"

namespace engine::font {

namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Returns the packed value, meaningful only together with the surface's format. Three-byte pixels
// have no integer type of their own, so they are put together by byte order.
uint32_t ReadPixel(const SDL_Surface* s, int x, int y) {
  const uint8_t* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      return *p;
    case 2:
      return *reinterpret_cast<const uint16_t*>(p);
    case 3:
      return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2])
                                             : (p[0] | p[1] << 8 | p[2] << 16);
    default:
      return *reinterpret_cast<const uint32_t*>(p);
  }
}

// Must mirror ReadPixel's byte order, or three-byte targets would swap red and blue.
void WritePixel(SDL_Surface* s, int x, int y, uint32_t v) {
  uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      *p = static_cast<uint8_t>(v);
      break;
    case 2:
      *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
      break;
    case 3:
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        p[0] = (v >> 16) & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = v & 0xFF;
      } else {
        p[0] = v & 0xFF;
        p[1] = (v >> 8) & 0xFF;
        p[2] = (v >> 16) & 0xFF;
      }
      break;
    default:
      *reinterpret_cast<uint32_t*>(p) = v;
      break;
  }
}

// Adding 127 rounds to the nearest value instead of down: 255 over 0 at alpha 128 gives 32767 /
// 255 = 128.
uint8_t Blend(uint8_t src, uint8_t dst, int alpha) {
  return static_cast<uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace

void DrawLayout(SDL_Surface* target, const TextLayout& layout, float x, float y) {
  // Pixels may be touched only while the lock is held, so nothing between here and the unlock may
  // return early.
  if (!target || SDL_LockSurface(target) != 0) return;
  for (const GlyphQuad& quad : layout.quads) {
    SDL_Surface* atlas = quad.atlas ? quad.atlas->Surface() : nullptr;
    if (!atlas || quad.source.width <= 0 || quad.source.height <= 0) continue;
    const int left = static_cast<int>(std::lround(x + quad.destination.x));
    const int top = static_cast<int>(std::lround(y + quad.destination.y));
    // At least one pixel, so a glyph scaled very small still shows and the divisions below never
    // divide by zero.
    const int width = std::max(1, static_cast<int>(std::lround(quad.destination.width)));
    const int height = std::max(1, static_cast<int>(std::lround(quad.destination.height)));
    const uint8_t r = ToByte(quad.color.r), g = ToByte(quad.color.g), b = ToByte(quad.color.b);
    const int tint = ToByte(quad.color.a);
    const int x0 = std::max(0, left), x1 = std::min(target->w, left + width);
    const int y0 = std::max(0, top), y1 = std::min(target->h, top + height);
    for (int py = y0; py < y1; ++py) {
      // Measured from the unclipped top, so a glyph cut off by the surface's edge is cropped and
      // not squeezed. With 10 source rows drawn as 5, row 3 reads source row 6.
      const int sy = quad.source.y + (py - top) * quad.source.height / height;
      const uint8_t* row = static_cast<const uint8_t*>(atlas->pixels) + sy * atlas->pitch;
      for (int px = x0; px < x1; ++px) {
        const int sx = quad.source.x + (px - left) * quad.source.width / width;
        const int coverage = row[sx * 4 + 3];  // atlases are RGBA32: alpha is the fourth byte
        const int alpha = (coverage * tint + 127) / 255;
        if (alpha == 0) continue;
        uint8_t dr, dg, db, da;
        SDL_GetRGBA(ReadPixel(target, px, py), target->format, &dr, &dg, &db, &da);
        // Source over for the alpha channel: 64 over 128 gives 64 + 96 = 160, and the sum cannot
        // pass 255.
        const uint8_t oa = static_cast<uint8_t>(alpha + (da * (255 - alpha) + 127) / 255);
        WritePixel(target, px, py,
                   SDL_MapRGBA(target->format, Blend(r, dr, alpha), Blend(g, dg, alpha),
                               Blend(b, db, alpha), oa));
      }
    }
  }
  SDL_UnlockSurface(target);
}

}  // namespace engine::font
