#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/Affine2.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::font {
class GlyphAtlas;
}

namespace engine::ui {

class RectMask2D;
struct Mesh;

// Draws meshes of one canvas at a time into the renderer's target: canvas units through a map
// to output pixels (y down), clipped by the masks pushed. Keeps what it needs between frames
// (glyph atlas textures, scratch vertices) so that a frame that changes nothing allocates nothing.
class DrawContext {
 public:
  explicit DrawContext(SDL_Renderer* renderer);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }

  // Canvas units to output pixels for what follows; the output's size bounds the clipping.
  void Begin(const Affine2& canvasToPixels, int width, int height);
  void End();
  void PushClip(const RectMask2D& mask);
  void PopClip();

  // A mesh in a node's space, placed on the canvas by localToCanvas.
  void DrawMesh(const Mesh& mesh, const Affine2& localToCanvas);

  // Meshes drawn since made, for tests.
  uint64_t meshesDrawn() const { return meshesDrawn_; }

 private:
  struct AtlasTexture;
  struct ClipRect {
    int x, y, w, h;
  };
  SDL_Texture* AtlasTextureFor(const font::GlyphAtlas& atlas, float& width, float& height);
  void ApplyClip();
  bool clipsEverything() const;

  SDL_Renderer* renderer_;
  Affine2 toPixels_;
  int width_ = 0;
  int height_ = 0;
  std::vector<ClipRect> clips_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indexScratch_;
  std::unordered_map<const font::GlyphAtlas*, std::unique_ptr<AtlasTexture>> atlases_;
  uint64_t meshesDrawn_ = 0;
};

}  // namespace engine::ui
