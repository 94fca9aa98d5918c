#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::render {

// Pixels in memory, row by row from the top, each 0xAARRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// PNG through SDL_image. False (with a log line) when the file cannot be written or read.
bool SaveImage(const Image& image, const std::filesystem::path& path);
bool LoadImage(const std::filesystem::path& path, Image& image);

}  // namespace engine::render
