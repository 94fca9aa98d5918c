/*
 * Sends meshes to SDL as pixel-space triangles. A canvas is drawn between Begin and End: Begin
 * fixes the map to pixels that PushClip and DrawMesh both use, and each PushClip is matched by a
 * PopClip around the meshes it limits. The clip stack holds rectangles already cut to the ones
 * outside them, so its top alone is what SDL needs. Glyph atlases are copied into textures kept
 * per atlas and refreshed when the atlas version moves on.
 */
#include "engine/ui/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/font/GlyphAtlas.h"
#include "engine/render/ColorBytes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Mesh.h"
#include "engine/ui/PixelTexture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The renderer's copy of one glyph atlas, with the size and atlas version it was made from. It
// owns the texture. SDL frees a renderer's textures along with the renderer, so the context has to
// be destroyed first.
struct DrawContext::AtlasTexture {
  SDL_Texture* texture = nullptr;
  uint32_t version = 0;
  int width = 0;
  int height = 0;
  ~AtlasTexture() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

DrawContext::DrawContext(SDL_Renderer* renderer) : renderer_(renderer) {}
// Defaulted here and not in the header because the map's unique_ptr needs the complete
// AtlasTexture to delete it.
DrawContext::~DrawContext() = default;

void DrawContext::Begin(const Affine2& canvasToPixels, int width, int height) {
  toPixels_ = canvasToPixels;
  width_ = width;
  height_ = height;
  clips_.clear();
  // SDL blends untextured geometry by the renderer's draw mode; without this, translucent
  // plain-colour batches would come out opaque.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void DrawContext::End() {
  // Only clips left unpopped need this, since the last PopClip already lifts SDL's clipping.
  if (!clips_.empty()) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

void DrawContext::PushClip(const RectMask2D& mask) {
  const RectTransform& rect = mask.rectTransform();
  const Rect r = rect.rect();
  const Affine2 m = toPixels_ * rect.localToCanvas();
  // All four corners are mapped because the transform may flip or rotate the rectangle. SDL clips
  // only to upright rectangles, so a rotated mask clips to its bounding box.
  const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                              m.Apply({r.x, r.y + r.height}),
                              m.Apply({r.x + r.width, r.y + r.height})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  ClipRect clip{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  // The edges are rounded, not the size, so masks that share an edge meet on the same pixel: 10.4
  // to 20.6 becomes 10 to 21, a width of 11, where rounding the width of 10.2 would give 10.
  clip.w = std::max(0, static_cast<int>(std::lround(x1)) - clip.x);
  clip.h = std::max(0, static_cast<int>(std::lround(y1)) - clip.y);
  if (!clips_.empty()) {  // inside the clip already in force
    const ClipRect& outer = clips_.back();
    const int left = std::max(clip.x, outer.x), top = std::max(clip.y, outer.y);
    const int right = std::min(clip.x + clip.w, outer.x + outer.w);
    const int bottom = std::min(clip.y + clip.h, outer.y + outer.h);
    // An outer span of 50 to 80 cuts 0 to 100 down to x 50, width 30. Rectangles that do not meet
    // give a negative width, held at 0, which clipsEverything looks for.
    clip = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  clips_.push_back(clip);
  ApplyClip();
}

void DrawContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void DrawContext::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  // SDL takes an empty rectangle for "no clipping": one outside the output clips everything.
  const SDL_Rect rect =
      c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{width_ + 1, height_ + 1, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

bool DrawContext::clipsEverything() const {
  return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

SDL_Texture* DrawContext::AtlasTextureFor(const font::GlyphAtlas& atlas, float& width,
                                          float& height) {
  SDL_Surface* surface = atlas.Surface();
  if (!surface) return nullptr;
  auto& slot = atlases_[&atlas];
  if (!slot) slot = std::make_unique<AtlasTexture>();
  AtlasTexture& t = *slot;
  if (!t.texture || t.width != surface->w || t.height != surface->h) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  surface->w, surface->h);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);  // texts scale with the canvas
    t.width = surface->w;
    t.height = surface->h;
    // One version behind on purpose, so the check below fills the new texture at once.
    t.version = atlas.Version() - 1;
  }
  if (t.version != atlas.Version()) {
    // SDL_UpdateTexture copies raw rows without converting them, so the pixels must already be in
    // the texture's format. Only a converted copy is freed; the atlas keeps its own surface.
    SDL_Surface* converted = surface->format->format == SDL_PIXELFORMAT_RGBA32
                                 ? surface
                                 : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (converted) {
      SDL_UpdateTexture(t.texture, nullptr, converted->pixels, converted->pitch);
      if (converted != surface) SDL_FreeSurface(converted);
    }
    t.version = atlas.Version();
  }
  width = static_cast<float>(t.width);
  height = static_cast<float>(t.height);
  return t.texture;
}

void DrawContext::DrawMesh(const Mesh& mesh, const Affine2& localToCanvas) {
  if (mesh.indices.empty() || clipsEverything()) return;
  const Affine2 m = toPixels_ * localToCanvas;
  for (const MeshBatch& batch : mesh.batches) {
    if (batch.indexCount <= 0) continue;  // started, then nothing to draw (an empty fill)
    SDL_Texture* texture = nullptr;
    float width = 1, height = 1;
    if (batch.texture) {
      texture = batch.texture->sdl();
      width = static_cast<float>(batch.texture->width());
      height = static_cast<float>(batch.texture->height());
      // Shared with sprites, which tint through the texture: the tint here is per vertex.
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    } else if (batch.atlas) {
      texture = AtlasTextureFor(*batch.atlas, width, height);
    } else if (batch.pixels) {
      texture = batch.pixels->TextureFor(renderer_);
      width = static_cast<float>(batch.pixels->width());
      height = static_cast<float>(batch.pixels->height());
    }
    // A batch whose texture could not be had is skipped; drawn without one, its glyphs or picture
    // would show as solid blocks.
    if ((batch.texture || batch.atlas || batch.pixels) && !texture) continue;
    // The vertices this batch uses, placed in output pixels; the scratch keeps its capacity.
    int first = batch.firstIndex, last = batch.firstIndex + batch.indexCount;
    int low = mesh.indices[first], high = low;
    for (int i = first; i < last; ++i) {
      low = std::min(low, mesh.indices[i]);
      high = std::max(high, mesh.indices[i]);
    }
    // Only the span of vertices the batch refers to is converted, and its indices are shifted to
    // match: indices 40 to 43 need four vertices and become 0 to 3.
    vertices_.resize(static_cast<size_t>(high - low + 1));
    for (int v = low; v <= high; ++v) {
      const MeshVertex& in = mesh.vertices[v];
      const Vector2 p = m.Apply(in.position);
      const render::ColorBytes c = render::ToBytes(in.color);
      // Mesh uvs are in texels and SDL wants fractions: 64 in a texture 256 wide becomes 0.25.
      // Untextured batches divide by 1.
      vertices_[v - low] =
          SDL_Vertex{{p.x, p.y}, {c.r, c.g, c.b, c.a}, {in.uv.x / width, in.uv.y / height}};
    }
    indexScratch_.resize(static_cast<size_t>(batch.indexCount));
    for (int i = first; i < last; ++i) indexScratch_[i - first] = mesh.indices[i] - low;
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       indexScratch_.data(), batch.indexCount);
  }
  // Counts meshes, not batches; empty or fully clipped ones returned earlier.
  ++meshesDrawn_;
}

}  // namespace engine::ui
