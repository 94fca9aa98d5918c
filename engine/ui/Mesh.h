#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {
class Texture;
}
namespace engine::font {
class GlyphAtlas;
}

namespace engine::ui {

class PixelTexture;

// One corner of a triangle: a point in the node's space, a colour, texture coordinates 0..1.
struct MeshVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// Triangles drawn with one texture (or none: plain colour).
struct MeshBatch {
  const render::Texture* texture = nullptr;
  const font::GlyphAtlas* atlas = nullptr;
  PixelTexture* pixels = nullptr;
  int firstIndex = 0;
  int indexCount = 0;
};

// What a graphic draws. Kept and refilled in place, so that its capacity carries over.
struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;
  std::vector<MeshBatch> batches;

  void Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
  }
  // Starts a batch unless the last one draws with the same texture.
  void Use(const render::Texture* texture, const font::GlyphAtlas* atlas = nullptr,
           PixelTexture* pixels = nullptr);
  // A quad from its lower-left (p0, uv0) and upper-right (p1, uv1) corners.
  void AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color);
  // A convex polygon as a fan from its first point.
  void AddFan(const MeshVertex* points, int count);
};

}  // namespace engine::ui
