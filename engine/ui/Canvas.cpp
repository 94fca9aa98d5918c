/*
 * Keeps a canvas's rectangle and draw list in step with the screen and its settings. Setters only
 * mark the layout or the system's sorting as stale; LateUpdate, through Refresh, picks up the
 * screen size and scale and rebuilds when needed. Rebuild sizes the root rectangle before
 * LayoutPass runs on it, and Draw then replays the stored list.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldCanvasRenderer.h"

namespace engine::ui {

void Canvas::Awake() {
  rect_ = GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
  if (renderMode_ == RenderMode::WorldSpace && !GetComponent<WorldCanvasRenderer>())
    gameObject().AddComponent<WorldCanvasRenderer>();
}

void Canvas::OnEnable() {
  system_ = &UiSystem::Of(engine());
  system_->Add(*this);
  layoutDirty_ = true;
}

// system_ is kept, so a disabled canvas can still read the screen size.
void Canvas::OnDisable() {
  if (system_) system_->Remove(*this);
}

void Canvas::LateUpdate() { Refresh(); }

void Canvas::SetRenderMode(RenderMode mode) {
  if (renderMode_ == mode) return;
  renderMode_ = mode;
  if (mode == RenderMode::WorldSpace && rect_ && !GetComponent<WorldCanvasRenderer>())
    gameObject().AddComponent<WorldCanvasRenderer>();
  if (system_) system_->sorted_ = false;
  layoutDirty_ = true;
}

void Canvas::SetSortingOrder(int order) {
  if (sortingOrder_ == order) return;
  sortingOrder_ = order;
  if (system_) system_->sorted_ = false;
}

void Canvas::SetScaleFactor(float scale) {
  // Rebuild divides by the scale, so zero and negative values are ignored.
  if (scale <= 0 || scale == scaleFactor_) return;
  scaleFactor_ = scale;
  layoutDirty_ = true;
}

// No layout is needed: only canvasToWorld reads this value, while the rectangle stays in canvas
// units.
void Canvas::SetWorldUnitsPerUnit(float units) {
  if (units <= 0) return;
  worldUnitsPerUnit_ = units;
}

Affine2 Canvas::canvasToWorld() const {
  if (renderMode_ == RenderMode::ScreenSpace) return {scaleFactor_, 0, 0, scaleFactor_, 0, 0};
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  return Affine2::Place(t.position(), t.rotation(),
                        {scale.x * worldUnitsPerUnit_, scale.y * worldUnitsPerUnit_});
}

void Canvas::ApplyScreen() {
  if (renderMode_ != RenderMode::ScreenSpace || !rect_) return;
  const Vector2 screen = system_ ? system_->screenSize() : Vector2{1920, 1080};
  // A CanvasScaler wins over a scale set by code, as it is applied again on each call.
  // SetScaleFactor marks the layout dirty only when the value changes.
  if (const auto* scaler = GetComponent<CanvasScaler>()) SetScaleFactor(scaler->ScaleFor(screen));
  if (screen != screenSize_) {
    screenSize_ = screen;
    layoutDirty_ = true;
  }
}

void Canvas::Refresh() {
  ApplyScreen();
  if (layoutDirty_) Rebuild();
}

void Canvas::Rebuild() {
  if (!rect_) return;
  // Repeated here for callers that skip Refresh, so the division below uses the current screen and
  // scale.
  ApplyScreen();
  if (renderMode_ == RenderMode::ScreenSpace) {
    // A 1920 by 1080 screen at scale 2 gives a root of 960 by 540 units.
    rect_->size_ = {screenSize_.x / scaleFactor_, screenSize_.y / scaleFactor_};
    rect_->sizeDelta_ = rect_->size_;
  } else {
    rect_->size_ = rect_->sizeDelta_;
  }
  // Cleared before the pass, so this line cannot wipe out a change flagged while the pass runs.
  layoutDirty_ = false;
  LayoutPass::Run(*this);
  ++layoutCount_;
}

void Canvas::Draw(DrawContext& context) {
  // Pushes and pops act as brackets around the graphics they clip, so the list's order must be
  // kept.
  for (const DrawItem& item : drawList_) {
    if (item.graphic) {
      item.graphic->Draw(context);
    } else if (item.push) {
      context.PushClip(*item.mask);
    } else {
      context.PopClip();
    }
  }
}

}  // namespace engine::ui
