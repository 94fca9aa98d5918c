/*
 * Checks and opens both font faces at construction, then hands out glyph atlases by weight and
 * size. Atlas returns an exact match at scale 1, builds a new atlas while there is room, and
 * otherwise lends the nearest size of the same weight with a scale factor to stretch it.
 */
#include "engine/font/FontSet.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/font/FontError.h"

namespace engine::font {

namespace {

std::filesystem::path Require(const std::filesystem::path& directory, const char* file) {
  std::filesystem::path path = directory / file;
  std::error_code error;
  // The error_code overload does not throw for a failed lookup, so an unreachable path ends in the
  // same FontError as a missing file.
  if (!std::filesystem::is_regular_file(path, error))
    throw FontError("Font " + path.string() +
                    " not found: install the DejaVu fonts (Debian package fonts-dejavu-core)");
  return path;
}

}  // namespace

FontSet::FontSet(std::filesystem::path directory)
    : regular_(Require(directory, "DejaVuSans.ttf")),
      bold_(Require(directory, "DejaVuSans-Bold.ttf")) {
  // Both paths were checked in the initializers, so a missing file throws before there is a
  // library to shut down.
  if (TTF_Init() != 0) throw FontError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
  // Open both faces once now, so that an unreadable file fails at start-up and not mid-game.
  for (const auto* path : {&regular_, &bold_}) {
    TTF_Font* probe = TTF_OpenFont(path->c_str(), 12);
    if (!probe) {
      // The text is copied before TTF_Quit. The quit is needed here because the destructor does
      // not run when a constructor throws.
      std::string reason = TTF_GetError();
      TTF_Quit();
      throw FontError("Font " + path->string() + " cannot be opened: " + reason);
    }
    TTF_CloseFont(probe);
  }
}

FontSet::~FontSet() {
  // Members would outlive this body, so the atlases, built on open fonts, are dropped before the
  // library shuts down.
  atlases_.clear();
  TTF_Quit();
}

SizedAtlas FontSet::Atlas(bool bold, int size) {
  size = std::max(1, size);
  GlyphAtlas* nearest = nullptr;
  for (const auto& atlas : atlases_) {
    if (atlas->Bold() != bold) continue;
    if (atlas->Size() == size) return {atlas.get(), 1.0f};
    // Strictly closer only, so on a tie the atlas made first wins.
    if (!nearest || std::abs(atlas->Size() - size) < std::abs(nearest->Size() - size))
      nearest = atlas.get();
  }
  // At the cap, size 30 with a nearest atlas of 24 is drawn at scale 1.25. A weight that has no
  // atlas yet still gets one.
  if (static_cast<int>(atlases_.size()) >= kMaxAtlases && nearest)
    return {nearest, static_cast<float>(size) / static_cast<float>(nearest->Size())};
  TTF_Font* font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), size);
  if (!font) {
    if (nearest) return {nearest, static_cast<float>(size) / static_cast<float>(nearest->Size())};
    Log::Error("Font cannot be opened at size {}: {}", size, TTF_GetError());
    return {};
  }
  atlases_.push_back(std::make_unique<GlyphAtlas>(font, size, bold, budget_));
  return {atlases_.back().get(), 1.0f};
}

}  // namespace engine::font
