/*
 * Pointer events only set the hover flag and its start time; the per-frame update does the showing
 * once the pointer has rested long enough, on a single tooltip looked up through the engine.
 * Leaving the control, or disabling it while hovered, hides that tooltip again.
 */
#include "game/hud/TooltipModule.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/client/InputController.h"
#include "game/hud/GenericTooltipModule.h"
#include "game/hud/KitText.h"

namespace game {

void TooltipModule::OnPointerEnter(engine::ui::PointerEventData&) {
  isMouseOver = true;
  mouseOverTime = engine().RealTime();
}

void TooltipModule::OnPointerExit(engine::ui::PointerEventData&) {
  isMouseOver = false;
  HideTooltip();
}

void TooltipModule::OnDisable() {
  // The tooltip is shared, so a control that the pointer is not on must leave it alone: it may be
  // showing another control's text.
  if (!isMouseOver) return;
  isMouseOver = false;
  HideTooltip();
}

std::string TooltipModule::TooltipText() const {
  std::string text = Translate(engine(), textToShow);
  if (!keyMapName.empty()) {
    text += " [" + InputController::Of(engine()).GetKeyDisplayName(keyMapName) + "]";
  }
  return text;
}

void TooltipModule::Update() {
  if (!isMouseOver || engine().RealTime() - mouseOverTime <= RestSeconds) return;
  auto* tooltip = engine().FindSingleton<GenericTooltipModule>();
  if (!tooltip) return;
  // Every frame: the tooltip follows the pointer and shows a binding changed meanwhile.
  tooltip->Show(engine::input::Input::Of(engine()).mousePosition(), TooltipText());
}

void TooltipModule::HideTooltip() {
  if (auto* tooltip = engine().FindSingleton<GenericTooltipModule>()) tooltip->Hide();
}

}  // namespace game
