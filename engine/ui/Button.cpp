/*
 * Funnels pointer clicks and calls from code through Press, which checks that the button is
 * usable, then requests the sound before running handlers.
 */
#include "engine/ui/Button.h"

#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

namespace engine::ui {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (!pressSound.empty()) EventSystem::Of(engine()).PlaySound(pressSound);
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

}  // namespace engine::ui
