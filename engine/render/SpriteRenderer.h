#pragma once
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::render {

// Draws a sprite at its object's position, pivot first, scaled and rotated with the object,
// tinted by a colour whose alpha fades it. No sprite draws nothing.
class SpriteRenderer final : public Renderer {
 public:
  engine::render::Sprite Sprite;
  engine::Color Color{1, 1, 1, 1};
  bool FlipX = false;
  bool FlipY = false;

  void Draw(const CameraView& view) override;
};

}  // namespace engine::render
