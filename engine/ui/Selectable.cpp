/*
 * Gathers hover, press and selection flags from the event handlers, reduces them to one
 * SelectionState and shows it as a tint on the target graphic. The handlers change a flag and call
 * RefreshState, which acts only when the state differs from the one last shown, so Update can call
 * it every frame.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine::ui {

void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  hovered_ = pressed_ = false;
  // Makes the next OnEnable apply the tint again even if the state is the same as before.
  stateKnown_ = false;
}

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable) {
    pressed_ = false;
    // The selection is cleared only when this object holds it, so another control's selection
    // survives.
    if (auto* events = EventSystem::Find(engine());
        events && events->currentSelectedGameObject() == &gameObject())
      events->SetSelectedGameObject(nullptr);
  }
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  // The new graphic has not been tinted yet, so the unchanged state must be applied once more.
  stateKnown_ = false;
  RefreshState();
}

SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: a control that is pressed, selected and hovered shows
  // as Pressed, and one that is not interactable shows as Disabled whatever its flags.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  if (!IsInteractable()) return;
  EventSystem::Of(engine()).SetSelectedGameObject(&gameObject());
}

void Selectable::RefreshState() {
  const SelectionState state = currentSelectionState();
  if (stateKnown_ && state == shown_) return;
  // Recorded before OnStateChanged, so a RefreshState called from there with the same state
  // returns at once.
  stateKnown_ = true;
  shown_ = state;
  if (Graphic* graphic = targetGraphic_.Get()) {
    // Indexed by the state's number, so the order here has to match SelectionState.
    const Color tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor,
                           colors.selectedColor, colors.disabledColor};
    graphic->SetTint(tints[static_cast<int>(state)]);
  }
  OnStateChanged(state);
}

// A CanvasGroup above may switch the control off at any time.
void Selectable::Update() { RefreshState(); }

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (!IsInteractable() || data.button != PointerButton::Left) return;
  pressed_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  // Unlike a press, a release does not ask for interactability, so a control switched off while
  // held still lets go.
  if (data.button != PointerButton::Left) return;
  pressed_ = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  RefreshState();
}

}  // namespace engine::ui
