/*
 * Moves pixels between Image and files through SDL surfaces. Both directions use ARGB8888, whose
 * 32-bit values have the same layout as Image's pixels, so no channel needs swapping.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine::render {

bool SaveImage(const Image& image, const std::filesystem::path& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  // The surface borrows the vector's memory instead of copying it, so the image must outlive it,
  // and SDL_FreeSurface leaves the pixels alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error("Image: cannot wrap {}x{} pixels: {}", image.width, image.height, SDL_GetError());
    return false;
  }
  const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
  if (!saved) Log::Error("Image: cannot write '{}': {}", path.string(), IMG_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

bool LoadImage(const std::filesystem::path& path, Image& image) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    Log::Error("Image: cannot read '{}': {}", path.string(), IMG_GetError());
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  // The conversion made its own surface, so this one can go before the check, on success and
  // failure alike.
  SDL_FreeSurface(loaded);
  if (!argb) {
    Log::Error("Image: cannot convert '{}': {}", path.string(), SDL_GetError());
    return false;
  }
  // The caller's image is touched only from here on; a failed load leaves it as it was.
  image.width = argb->w;
  image.height = argb->h;
  image.pixels.assign(static_cast<size_t>(argb->w) * argb->h, 0);
  SDL_LockSurface(argb);
  // Copied row by row because SDL may pad its rows (pitch), while Image's rows are packed.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(image.pixels.data() + static_cast<size_t>(y) * argb->w,
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace engine::render
