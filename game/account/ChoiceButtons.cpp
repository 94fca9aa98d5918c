/*
 * Passes a clicked server or gender to the CharacterChoices panels it finds, which themselves
 * ignore the call while not shown.
 */
#include "game/account/ChoiceButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/CharacterChoices.h"

namespace game {

// The label is written once here, so serverName has to be set before Start runs.
void ServerButtonModule::Start() {
  if (nameLabel) nameLabel->SetText(serverName);
}

void ServerButtonModule::OnButtonClick() {
  // White stands in when the button has no icon.
  const engine::Color color = iconImage ? iconImage->color() : engine::Color{1, 1, 1, 1};
  for (auto* panel : engine().FindObjectsOfType<CharacterChoices>(true))
    panel->SetSelectedServer(serverId, serverName, color);
}

void GenderButtonModule::OnClick() {
  for (auto* panel : engine().FindObjectsOfType<CharacterChoices>(true))
    panel->SetSelectedGender(gender);
  if (container) {
    // Frames of the sibling buttons go off before this one's goes on, since this button may be
    // among the children. Children without a GenderButtonModule are skipped.
    for (engine::GameObject* child : container->children()) {
      auto* button = child ? child->GetComponent<GenderButtonModule>() : nullptr;
      if (button && button->selectionFrame) button->selectionFrame->SetActive(false);
    }
  }
  if (selectionFrame) selectionFrame->SetActive(true);
}

}  // namespace game
