/*
 * Holds an engine's canvases, fonts and drawing state, and paints the screen-space canvases.
 * Canvases register through Add and Remove, and are sorted only when the list is next asked for.
 * Render refreshes each screen canvas, then draws it between Begin and End of one shared context.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/font/TextLayouter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawContext.h"

namespace engine::ui {

// Defined here, where TextLayouter and DrawContext are complete types, as the unique_ptr members
// need in order to destroy them.
UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<UiSystem>()) return *found;
  return engine.AddSubsystem<UiSystem>();
}

void UiSystem::SetScreenSize(Vector2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  screenSize_ = size;
}

void UiSystem::SetFonts(font::FontSet* fonts) {
  fonts_ = fonts;
  layouter_ = fonts ? std::make_unique<font::TextLayouter>(*fonts) : nullptr;
  // Texts compare this number with the one they were laid out under, so layouts kept from the old
  // fonts are not drawn again.
  ++fontsVersion_;
  for (Canvas* canvas : canvases_) canvas->SetLayoutDirty();
}

void UiSystem::Add(Canvas& canvas) {
  canvas.order_ = nextOrder_++;
  canvases_.push_back(&canvas);
  sorted_ = false;
}

void UiSystem::Remove(Canvas& canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  // Erasing keeps the rest in order, so no new sort is needed.
  if (it != canvases_.end()) canvases_.erase(it);
}

const std::vector<Canvas*>& UiSystem::canvases() {
  if (!sorted_) {
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
      if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
      return a->order_ < b->order_;
    });
    sorted_ = true;
  }
  return canvases_;
}

DrawContext& UiSystem::drawContext(SDL_Renderer* renderer) {
  // A different renderer gets a new context, since SDL textures belong to the renderer that made
  // them.
  if (!draw_ || draw_->renderer() != renderer) draw_ = std::make_unique<DrawContext>(renderer);
  return *draw_;
}

void UiSystem::ReleaseDrawing() { draw_.reset(); }

void UiSystem::Render(SDL_Renderer* renderer) {
  if (!renderer) return;
  DrawContext& context = drawContext(renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  for (Canvas* canvas : canvases()) {
    if (canvas->renderMode() != RenderMode::ScreenSpace) continue;
    canvas->Refresh();
    // Screen pixels count up from the bottom; the output's rows count down from the top.
    context.Begin(Affine2{1, 0, 0, -1, 0, static_cast<float>(height)} * canvas->canvasToWorld(),
                  width, height);
    canvas->Draw(context);
    context.End();
  }
}

}  // namespace engine::ui
