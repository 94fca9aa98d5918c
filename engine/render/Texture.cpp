/*
 * Wraps an SDL texture with its size and owns it from construction to destruction. The two
 * factories create the SDL texture, fill or clear it, and return null after logging if creation
 * fails.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine::render {

Texture::Texture(SDL_Texture* texture, int width, int height)
    : texture_(texture), width_(width), height_(height) {
  // Set here so that textures from either factory, or handed in from outside, blend by their
  // alpha.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

Texture::~Texture() { SDL_DestroyTexture(texture_); }

void Texture::SetSmooth(bool smooth) {
  SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

std::shared_ptr<Texture> Texture::FromImage(SDL_Renderer* renderer, const Image& image) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) {
    Log::Error("Texture: cannot make {}x{}: {}", image.width, image.height, SDL_GetError());
    return nullptr;
  }
  // The last argument is the length of a row in bytes, at four bytes per pixel with no padding:
  // 256 for an image 64 wide.
  SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
  return std::make_shared<Texture>(texture, image.width, image.height);
}

std::shared_ptr<Texture> Texture::CreateTarget(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    Log::Error("Texture: cannot make a {}x{} target: {}", width, height, SDL_GetError());
    return nullptr;
  }
  // Remembered and put back below, so making a target in the middle of a frame does not redirect
  // the drawing that follows.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, texture);
  // A new target's contents are undefined until cleared; zero alpha makes it transparent.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  SDL_SetRenderTarget(renderer, previous);
  return std::make_shared<Texture>(texture, width, height);
}

}  // namespace engine::render
