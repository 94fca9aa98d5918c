/*
 * Loads images below a root folder as textures and holds a reference to each, so they live at
 * least as long as the cache.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine::render {

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path root)
    : renderer_(renderer), root_(std::move(root)) {}

TextureCache::~TextureCache() = default;

std::shared_ptr<Texture> TextureCache::Load(std::string_view path) {
  const std::string key(path);
  if (auto found = textures_.find(key); found != textures_.end()) return found->second;
  std::shared_ptr<Texture> texture;
  Image image;
  if (LoadImage(root_ / key, image)) texture = Texture::FromImage(renderer_, image);
  // A failed load is stored as null too, so a missing file is not read again at each request.
  textures_.emplace(key, texture);
  return texture;
}

}  // namespace engine::render
