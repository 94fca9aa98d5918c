#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

struct SDL_Renderer;

namespace engine {
class Engine;
}
namespace engine::font {
class FontSet;
class TextLayouter;
}  // namespace engine::font

namespace engine::ui {

class Canvas;
class DrawContext;

// The interface of one client engine: its canvases, the screen they cover, the fonts texts are
// set in, and the drawing of the screen canvases after the world. Found (or added) by the first
// canvas; a client sets the screen size and the fonts, tests may leave the fonts out (texts then
// measure and draw nothing).
class UiSystem final : public Subsystem {
 public:
  UiSystem();
  ~UiSystem() override;

  static UiSystem& Of(Engine& engine);

  Vector2 screenSize() const { return screenSize_; }
  // Canvases lay out again at their next refresh when this changes.
  void SetScreenSize(Vector2 size);

  void SetFonts(font::FontSet* fonts);
  font::FontSet* fonts() const { return fonts_; }
  font::TextLayouter* layouter() const { return layouter_.get(); }
  // Raised whenever the fonts change: texts lay out again.
  uint32_t fontsVersion() const { return fontsVersion_; }

  // Enabled canvases in drawing order (screen canvases by sorting order, then age).
  const std::vector<Canvas*>& canvases();

  // Lays out what changed and draws every enabled screen canvas into the renderer's target.
  void Render(SDL_Renderer* renderer);
  // The drawing state kept between frames (textures of glyph atlases and pixel textures).
  DrawContext& drawContext(SDL_Renderer* renderer);
  // Frees the drawing state's textures: call before the renderer goes.
  void ReleaseDrawing();

 private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  Vector2 screenSize_{1920, 1080};
  font::FontSet* fonts_ = nullptr;
  std::unique_ptr<font::TextLayouter> layouter_;
  uint32_t fontsVersion_ = 0;
  std::vector<Canvas*> canvases_;
  bool sorted_ = true;
  uint64_t nextOrder_ = 1;
  std::unique_ptr<DrawContext> draw_;
};

}  // namespace engine::ui
