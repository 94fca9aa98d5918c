#include "game/hud/DraggableUIObjectModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"

namespace game {

using engine::ui::RectTransform;

void DraggableUIObjectModule::Awake() {
  if (!rootCanvas) {
    // The nearest canvas among the parents.
    for (engine::GameObject* at = gameObject().parent(); at && !rootCanvas; at = at->parent()) {
      rootCanvas = at->GetComponent<engine::ui::Canvas>();
    }
  }
}

void DraggableUIObjectModule::OnBeginDrag(engine::ui::PointerEventData& data) {
  if (isDragging || !targetImage || !rootCanvas || !targetImage->gameObject().activeInHierarchy())
    return;
  auto* icon = targetImage->gameObject().GetComponent<RectTransform>();
  if (!icon) return;
  isDragging = true;
  dragged_ = &targetImage->gameObject();
  parentAfterDrag = targetImage->gameObject().parent();
  anchorMin_ = icon->anchorMin();
  anchorMax_ = icon->anchorMax();
  pivot_ = icon->pivot();
  sizeDelta_ = icon->sizeDelta();
  // Its size on the slot, kept on the canvas whatever its anchors stretched it to.
  const engine::Vector2 size = icon->size();
  // The pointer must reach the slot or window under the icon, where the drop lands.
  raycastTarget_ = targetImage->raycastTarget();
  targetImage->SetRaycastTarget(false);
  targetImage->gameObject().SetParent(&rootCanvas->gameObject(), false);
  targetImage->gameObject().SetAsLastSibling();  // above every window
  icon->SetAnchors({0, 0}, {0, 0});
  icon->SetSizeDelta(size);
  FollowPointer(data.position);
}

void DraggableUIObjectModule::OnDrag(engine::ui::PointerEventData& data) {
  if (isDragging) FollowPointer(data.position);
}

void DraggableUIObjectModule::OnEndDrag(engine::ui::PointerEventData&) { EndDrag(); }

void DraggableUIObjectModule::OnDisable() { EndDrag(); }

DraggableUIObjectModule* DraggableUIObjectModule::Dragging(
    const engine::ui::PointerEventData& data) {
  engine::GameObject* source = data.pointerDrag.Get();
  auto* slot = source ? source->GetComponent<DraggableUIObjectModule>() : nullptr;
  return slot && slot->isDragging ? slot : nullptr;
}

void DraggableUIObjectModule::FollowPointer(engine::Vector2 screen) {
  engine::GameObject* image = dragged_.Get();
  auto* icon = image ? image->GetComponent<RectTransform>() : nullptr;
  RectTransform* root = icon ? icon->parentRect() : nullptr;
  engine::Vector2 local;
  if (!icon || !root || !root->ScreenPointToLocalPoint(screen, local)) return;
  const engine::Rect area = root->rect();
  icon->SetAnchoredPosition({local.x - area.x, local.y - area.y});
}

void DraggableUIObjectModule::EndDrag() {
  if (!isDragging) return;
  isDragging = false;
  engine::GameObject* image = dragged_.Get();
  dragged_.Reset();
  if (!image || image->IsBeingDestroyed()) return;  // it went while dragged
  auto* icon = image->GetComponent<RectTransform>();
  if (auto* graphic = image->GetComponent<engine::ui::Image>()) {
    graphic->SetRaycastTarget(raycastTarget_);
  }
  engine::GameObject* slot = parentAfterDrag.Get();
  if (!slot || slot->IsBeingDestroyed()) {
    // Its slot is going (the list is being rebuilt): the icon goes with it.
    image->SetActive(false);
    engine().Destroy(*image);
    return;
  }
  image->SetParent(slot, false);
  if (!icon) return;
  icon->SetAnchors(anchorMin_, anchorMax_);
  icon->SetPivot(pivot_);
  icon->SetSizeDelta(sizeDelta_);
  icon->SetAnchoredPosition({0, 0});  // the centre of the slot
}

}  // namespace game
