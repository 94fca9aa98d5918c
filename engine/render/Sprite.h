#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

class Texture;

// A rectangle of a texture in pixels: (x, y) is its top-left corner, image rows counting down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// A picture cut from a texture. The pivot is where the object's position sits, as a share of
// the rectangle from its lower-left corner; pixelsPerUnit sets its size in the world.
struct Sprite {
  std::shared_ptr<Texture> texture;
  PixelRect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  Vector2 WorldSize() const {
    return {static_cast<float>(rect.width) / pixelsPerUnit,
            static_cast<float>(rect.height) / pixelsPerUnit};
  }
};

// Cuts a sheet into cells of one size, row by row from the top, left to right. Partial cells at
// the right and bottom edges are left out.
std::vector<Sprite> SliceGrid(const std::shared_ptr<Texture>& texture, int cellWidth,
                              int cellHeight, Vector2 pivot = {0.5f, 0.5f},
                              float pixelsPerUnit = 100);

}  // namespace engine::render
