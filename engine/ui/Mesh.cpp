/*
 * Appends shapes to one shared vertex list and one index list, and records in batches which run of
 * indices is drawn with which texture. AddQuad and AddFan extend the last batch, so Use has to
 * come before the shapes that need its texture.
 */
#include "engine/ui/Mesh.h"

namespace engine::ui {

void Mesh::Use(const render::Texture* texture, const font::GlyphAtlas* atlas,
               PixelTexture* pixels) {
  if (!batches.empty()) {
    MeshBatch& last = batches.back();
    if (last.texture == texture && last.atlas == atlas && last.pixels == pixels) return;
  }
  // The run starts at the current end of the indices and is empty until a shape raises its count.
  batches.push_back({texture, atlas, pixels, static_cast<int>(indices.size()), 0});
}

void Mesh::AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color) {
  if (batches.empty()) Use(nullptr);
  const int base = static_cast<int>(vertices.size());
  vertices.push_back({{p0.x, p0.y}, color, {uv0.x, uv0.y}});
  vertices.push_back({{p0.x, p1.y}, color, {uv0.x, uv1.y}});
  vertices.push_back({{p1.x, p1.y}, color, {uv1.x, uv1.y}});
  vertices.push_back({{p1.x, p0.y}, color, {uv1.x, uv0.y}});
  // With base 4 this adds 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal from p0 to p1.
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  batches.back().indexCount += 6;
}

void Mesh::AddFan(const MeshVertex* points, int count) {
  if (count < 3) return;
  if (batches.empty()) Use(nullptr);
  const int base = static_cast<int>(vertices.size());
  for (int i = 0; i < count; ++i) vertices.push_back(points[i]);
  for (int i = 1; i + 1 < count; ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
  // A fan of n points makes n - 2 triangles, so 5 points add 9 indices.
  batches.back().indexCount += (count - 2) * 3;
}

}  // namespace engine::ui
