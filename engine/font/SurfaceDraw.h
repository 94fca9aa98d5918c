#pragma once

struct SDL_Surface;

namespace engine::font {

struct TextLayout;

// Draws a layout onto a surface in software, its box's top-left at (x, y) pixels: each glyph's
// coverage tints its colour, blended over what is there (source over), scaled by nearest pixel
// where the quad is not the atlas size, clipped to the surface. For tests and offscreen frames;
// the windowed renderer draws the same quads from atlas textures.
void DrawLayout(SDL_Surface* target, const TextLayout& layout, float x, float y);

}  // namespace engine::font
