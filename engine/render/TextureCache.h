#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;

namespace engine::render {

class Texture;

// Textures loaded once per path (PNG and what else SDL_image reads), relative to a content
// folder. A file that fails to load is logged once and stays null.
class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::filesystem::path root);
  ~TextureCache();

  std::shared_ptr<Texture> Load(std::string_view path);
  size_t size() const { return textures_.size(); }
  void Clear() { textures_.clear(); }

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path root_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine::render
