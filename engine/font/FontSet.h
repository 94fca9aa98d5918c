#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/font/GlyphAtlas.h"

namespace engine::font {

// An atlas for a requested size: the atlas of that size (scale 1) or, once the number of atlases
// has reached its limit, the nearest one scaled.
struct SizedAtlas {
  GlyphAtlas* atlas = nullptr;
  float scale = 1;
};

// The DejaVu Sans faces (regular and bold) and their glyph atlases, one per face and size, made
// on first use. Owns SDL_ttf's initialisation for its lifetime. Client main thread only.
class FontSet {
 public:
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
  static constexpr int kMaxAtlases = 32;
  static constexpr int64_t kPixelBudget = 48LL * 1024 * 1024;  // about 192 MB of RGBA

  // Throws FontError naming the missing file and the package that provides it.
  explicit FontSet(std::filesystem::path directory = kDefaultDirectory);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // No atlas (null) only if the face cannot be opened at all; that is logged.
  SizedAtlas Atlas(bool bold, int size);
  const std::vector<std::unique_ptr<GlyphAtlas>>& Atlases() const { return atlases_; }

 private:
  std::filesystem::path regular_;
  std::filesystem::path bold_;
  AtlasBudget budget_{kPixelBudget};
  std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine::font
