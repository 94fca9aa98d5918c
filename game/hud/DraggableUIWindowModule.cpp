#include "game/hud/DraggableUIWindowModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace game {

using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// How far [low, high] must move so that at least `margin` of it (or all of it, when it is
// smaller) lies within [0, extent].
float Correction(float low, float high, float extent, float margin) {
  const float keep = std::min(margin, high - low);
  if (high < keep) return keep - high;
  if (low > extent - keep) return extent - keep - low;
  return 0;
}

}  // namespace

void DraggableUIWindowModule::OnBeginDrag(engine::ui::PointerEventData& data) {
  if (!target) return;
  dragging_ = true;
  // Where the press was, not where the drag threshold was passed: the window keeps to the
  // point the player took hold of.
  mouseStartPosition = {data.pressPosition.x, data.pressPosition.y, 0};
  const Vector2 at = target->anchoredPosition();
  targetStartPosition = {at.x, at.y, 0};
}

void DraggableUIWindowModule::OnDrag(engine::ui::PointerEventData& data) {
  if (!dragging_ || !target) return;
  RectTransform* parent = target->parentRect();
  Vector2 from, to;
  if (!parent ||
      !parent->ScreenPointToLocalPoint({mouseStartPosition.x, mouseStartPosition.y}, from) ||
      !parent->ScreenPointToLocalPoint(data.position, to)) {
    return;
  }
  // The pointer's travel in the window's parent's units, whatever the HUD's scale.
  target->SetAnchoredPosition(
      {targetStartPosition.x + to.x - from.x, targetStartPosition.y + to.y - from.y});
  KeepGrabbable();
}

void DraggableUIWindowModule::OnEndDrag(engine::ui::PointerEventData&) {
  dragging_ = false;
  recheck_ = true;
}

void DraggableUIWindowModule::OnEnable() {
  dragging_ = false;
  recheck_ = true;
}

Vector2 DraggableUIWindowModule::CanvasSize() const {
  auto* self = gameObject().GetComponent<RectTransform>();
  engine::ui::Canvas* canvas = self ? self->canvas() : nullptr;
  if (!canvas) return {};
  const Vector2 screen = engine::ui::UiSystem::Of(engine()).screenSize();
  const auto* scaler = canvas->gameObject().GetComponent<engine::ui::CanvasScaler>();
  const float scale = scaler ? scaler->ScaleFor(screen) : canvas->scaleFactor();
  return scale > 0 ? Vector2{screen.x / scale, screen.y / scale} : Vector2{};
}

void DraggableUIWindowModule::Update() {
  if (dragging_) return;  // each drag step keeps the margin itself
  const Vector2 size = CanvasSize();
  if (!recheck_ && size == checkedCanvas_) return;
  recheck_ = false;
  checkedCanvas_ = size;
  KeepGrabbable();
}

void DraggableUIWindowModule::KeepGrabbable() {
  auto* handle = gameObject().GetComponent<RectTransform>();
  engine::ui::Canvas* canvas = handle ? handle->canvas() : nullptr;
  RectTransform* parent = target ? target->parentRect() : nullptr;
  if (!canvas || !parent) return;
  canvas->Refresh();  // the places below are those of the window's current position
  const Vector2 extent = canvas->rectTransform().size();
  const engine::Rect r = handle->rect();
  const Vector2 corners[] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  Vector2 least = handle->localToCanvas().Apply(corners[0]), most = least;
  for (Vector2 corner : corners) {
    const Vector2 p = handle->localToCanvas().Apply(corner);
    least = {std::min(least.x, p.x), std::min(least.y, p.y)};
    most = {std::max(most.x, p.x), std::max(most.y, p.y)};
  }
  const Vector2 move{Correction(least.x, most.x, extent.x, GrabMargin),
                     Correction(least.y, most.y, extent.y, GrabMargin)};
  if (move.x == 0 && move.y == 0) return;
  // From canvas units into the parent's, where the anchored position lives.
  engine::ui::Affine2 toParent;
  if (!parent->localToCanvas().Invert(toParent)) return;
  const Vector2 shift = toParent.Apply(move) - toParent.Apply({0, 0});
  target->SetAnchoredPosition(target->anchoredPosition() + shift);
}

}  // namespace game
