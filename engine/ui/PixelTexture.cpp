/*
 * Keeps an image in memory for SetPixel and GetPixel, and copies it into an SDL texture only when
 * TextureFor is called. Apply raises version_ and TextureFor compares that with uploaded_, so
 * pixels set without Apply wait for the next upload.
 */
#include "engine/ui/PixelTexture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/ColorBytes.h"

namespace engine::ui {

PixelTexture::PixelTexture(int width, int height) {
  image_.width = std::clamp(width, 1, kMaxSide);
  image_.height = std::clamp(height, 1, kMaxSide);
  image_.pixels.assign(static_cast<size_t>(image_.width) * image_.height, 0);
}

PixelTexture::~PixelTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void PixelTexture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  const render::ColorBytes c = render::ToBytes(color);
  // The image stores its top row first while y counts from the bottom: in a texture 4 high, y 0
  // goes to row 3.
  const size_t row = static_cast<size_t>(image_.height - 1 - y);
  image_.pixels[row * image_.width + x] = static_cast<uint32_t>(c.a) << 24 |
                                          static_cast<uint32_t>(c.r) << 16 |
                                          static_cast<uint32_t>(c.g) << 8 | c.b;
}

Color PixelTexture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0, 0};
  const uint32_t p = image_.At(x, image_.height - 1 - y);
  auto channel = [&](int shift) { return static_cast<float>((p >> shift) & 0xff) / 255.0f; };
  return {channel(16), channel(8), channel(0), channel(24)};
}

SDL_Texture* PixelTexture::TextureFor(SDL_Renderer* renderer) {
  // An SDL texture works only with the renderer that created it, so another renderer gets a new
  // one.
  if (renderer != renderer_ && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  renderer_ = renderer;
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                 image_.width, image_.height);
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // version_ starts at 1, so 0 marks the new texture as never filled and the copy below runs.
    uploaded_ = 0;
  }
  if (uploaded_ != version_) {
    // The last argument is the length of a row in bytes, at four bytes a pixel.
    SDL_UpdateTexture(texture_, nullptr, image_.pixels.data(), image_.width * 4);
    uploaded_ = version_;
  }
  return texture_;
}

}  // namespace engine::ui
