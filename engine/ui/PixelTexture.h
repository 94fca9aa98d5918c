#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::ui {

// A texture made at run time (a colour picker's gradient): pixels set in memory, shown after
// Apply. Sampled by nearest pixel, clamped at the edges. Rows count from the bottom, like the
// platform's textures.
class PixelTexture {
 public:
  static constexpr int kMaxSide = 4096;

  // Sides are clamped to 1..kMaxSide; starts transparent black.
  PixelTexture(int width, int height);
  ~PixelTexture();
  PixelTexture(const PixelTexture&) = delete;
  PixelTexture& operator=(const PixelTexture&) = delete;

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // Outside the texture: nothing, or transparent.
  void SetPixel(int x, int y, Color color);
  Color GetPixel(int x, int y) const;
  // What the next draw shows.
  void Apply() { ++version_; }
  uint32_t version() const { return version_; }
  // The pixels as last set (rows from the top, 0xAARRGGBB).
  const render::Image& image() const { return image_; }

  // Uploaded to the renderer when applied since the last time; null when it cannot be made.
  SDL_Texture* TextureFor(SDL_Renderer* renderer);

 private:
  render::Image image_;
  uint32_t version_ = 1;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint32_t uploaded_ = 0;
};

}  // namespace engine::ui
