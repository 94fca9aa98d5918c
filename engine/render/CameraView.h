#pragma once
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine::render {

// What one camera sees while it renders: renderers draw through it.
struct CameraView {
  SDL_Renderer* renderer = nullptr;
  Vector2 center;           // world position of the view's middle
  float pixelsPerUnit = 1;  // output pixels per world unit
  int width = 0;            // viewport in pixels
  int height = 0;
  Rect bounds;  // the world rectangle in view

  // Viewport pixels, y down from the viewport's top-left corner.
  Vector2 ToPixel(Vector2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
            static_cast<float>(height) * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  bool Overlaps(const Rect& r) const {
    return r.x <= bounds.x + bounds.width && r.x + r.width >= bounds.x &&
           r.y <= bounds.y + bounds.height && r.y + r.height >= bounds.y;
  }
};

}  // namespace engine::render
