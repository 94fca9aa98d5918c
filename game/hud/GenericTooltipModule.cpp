/*
 * Runs one shared tooltip panel. The first instance to wake registers as the singleton; Show then
 * fills the text, activates the panel and hands the placement to TooltipPlacement with the current
 * screen size, while Hide only deactivates it.
 */
#include "game/hud/GenericTooltipModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/TooltipPlacement.h"

namespace game {

void GenericTooltipModule::Awake() {
  if (engine().FindSingleton<GenericTooltipModule>()) {
    // Only the duplicate component goes, its object stays; registered_ is still false, so its
    // OnDestroy leaves the first one's entry alone.
    engine().Destroy(*this);
    return;
  }
  registered_ = true;
  engine().SetSingleton<GenericTooltipModule>(this);
}

void GenericTooltipModule::OnDestroy() {
  if (registered_) engine().SetSingleton<GenericTooltipModule>(nullptr);
}

void GenericTooltipModule::Show(engine::Vector2 screen, std::string_view text) {
  if (text.empty() || !targetObject) return;
  // Show may be repeated as the pointer moves, so an unchanged text isn't set again.
  if (descriptionLabel && descriptionLabel->text() != text) descriptionLabel->SetText(text);
  if (!targetObject->activeSelf()) {
    targetObject->SetActive(true);
    gameObject().SetAsLastSibling();  // above every window
  }
  SetPosition(screen);
}

void GenericTooltipModule::Hide() {
  if (targetObject) targetObject->SetActive(false);
}

bool GenericTooltipModule::shown() const { return targetObject && targetObject->activeSelf(); }

void GenericTooltipModule::SetPosition(engine::Vector2 screen) {
  auto* panel = targetObject ? targetObject->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!panel) return;
  TooltipPlacement::Apply(*panel, screen, engine::ui::UiSystem::Of(engine()).screenSize());
}

}  // namespace game
