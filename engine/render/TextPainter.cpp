/*
 * Draws laid-out glyphs from textures that mirror the font atlases. Draw walks the layout's quads
 * and asks TextureOf for a texture whenever the atlas changes; TextureOf uploads only when the
 * atlas's version differs from the one last copied. Entries are keyed by atlas address, so an
 * atlas has one texture here however many texts use it.
 */
#include "engine/render/TextPainter.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/font/GlyphAtlas.h"
#include "engine/font/TextLayout.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Texture.h"

namespace engine::render {

TextPainter::TextPainter(SDL_Renderer* renderer, font::FontSet& fonts)
    : renderer_(renderer), layouter_(fonts) {}

TextPainter::~TextPainter() = default;

Texture* TextPainter::TextureOf(const font::GlyphAtlas& atlas) {
  SDL_Surface* surface = atlas.Surface();
  if (!surface) return nullptr;
  Upload& upload = textures_[&atlas];
  if (upload.texture && upload.version == atlas.Version()) return upload.texture.get();
  // Atlases only grow taller: a texture of the same size takes the new pixels in place.
  if (!upload.texture || upload.texture->width() != surface->w ||
      upload.texture->height() != surface->h) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (!made) {
      Log::Error("Text: cannot make a {}x{} glyph texture: {}", surface->w, surface->h,
                 SDL_GetError());
      // Dropping the old texture makes the next call try again instead of drawing from outdated
      // pixels.
      upload.texture.reset();
      return nullptr;
    }
    upload.texture = std::make_shared<Texture>(made, surface->w, surface->h);
  }
  // The surface's own pitch is passed because its rows may be longer than the visible width.
  SDL_UpdateTexture(upload.texture->sdl(), nullptr, surface->pixels, surface->pitch);
  upload.version = atlas.Version();
  ++uploads_;
  return upload.texture.get();
}

void TextPainter::Draw(const font::TextLayout& layout, Vector2 topLeft, float pixels, float alpha) {
  // Written as negated comparisons so that NaN is rejected along with zero and negative values.
  if (!(pixels > 0) || !(alpha > 0)) return;
  // At one output pixel per text pixel glyphs sit on whole pixels, as the atlas has them.
  if (pixels == 1) topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
  const font::GlyphAtlas* atlas = nullptr;
  SDL_Texture* texture = nullptr;
  for (const font::GlyphQuad& quad : layout.quads) {
    if (!quad.atlas || quad.source.width <= 0 || quad.source.height <= 0) continue;
    // A run of quads from one atlas costs a single lookup; a layout alternating between two
    // atlases looks up at each change.
    if (quad.atlas != atlas) {
      atlas = quad.atlas;
      Texture* t = TextureOf(*atlas);
      texture = t ? t->sdl() : nullptr;
    }
    // An atlas without a texture loses only its own glyphs; the rest of the text is still drawn.
    if (!texture) continue;
    Color color = quad.color;
    color.a *= alpha;
    if (color.a <= 0) continue;
    const ColorBytes c = ToBytes(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_Rect src{quad.source.x, quad.source.y, quad.source.width, quad.source.height};
    // With topLeft.x 100 and pixels 2, a glyph at layout x 10 starts at 100 + 10 * 2 = 120.
    const SDL_FRect dst{topLeft.x + quad.destination.x * pixels,
                        topLeft.y + quad.destination.y * pixels, quad.destination.width * pixels,
                        quad.destination.height * pixels};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  }
}

}  // namespace engine::render
