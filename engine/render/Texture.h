#pragma once
#include <memory>

struct SDL_Texture;
struct SDL_Renderer;

namespace engine::render {

struct Image;

// An SDL texture and its size, freed with the last owner. Drawn with nearest sampling (pixel
// art) unless made smooth.
class Texture {
 public:
  Texture(SDL_Texture* texture, int width, int height);  // takes ownership
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null (with a log line) when the renderer cannot make it.
  static std::shared_ptr<Texture> FromImage(SDL_Renderer* renderer, const Image& image);
  // A texture cameras can render into (the minimap); starts transparent.
  static std::shared_ptr<Texture> CreateTarget(SDL_Renderer* renderer, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Texture* sdl() const { return texture_; }
  void SetSmooth(bool smooth);

 private:
  SDL_Texture* texture_;
  int width_;
  int height_;
};

}  // namespace engine::render
