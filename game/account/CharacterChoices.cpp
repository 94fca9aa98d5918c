/*
 * Holds the name, server and gender picked for a new character and checks them before a request is
 * made. The setters ignore calls while the panel is not shown, so a button can call them on every
 * panel and change only the visible one. CheckChoices then reads the stored values together with
 * the input's current text.
 */
#include "game/account/CharacterChoices.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/account/AccountUi.h"
#include "game/core/GameUtilities.h"

namespace game {

using namespace account_ui;

bool CharacterChoices::shown() const { return gameObject().activeInHierarchy(); }

void CharacterChoices::SetSelectedServer(int32_t serverId, std::string_view serverName,
                                         engine::Color iconColor) {
  if (!shown()) return;
  selectedServerId = serverId;
  if (serverNameLabel) serverNameLabel->SetText(serverName);
  if (serverIconImage) serverIconImage->SetColor(iconColor);
}

void CharacterChoices::SetSelectedGender(Gender gender) {
  if (!shown()) return;
  selectedGender = gender;
}

// Without an input field the name is empty, which CheckChoices refuses as a missing name.
std::string CharacterChoices::CharacterName() const {
  return characterNameInput ? characterNameInput->text() : std::string();
}

// Only the first failure is reported: an empty name with server 0 asks for the name alone. The
// gender starts as Male, so that last check fails only after None was set.
bool CharacterChoices::CheckChoices() {
  const std::string name = CharacterName();
  const char* refusal = nullptr;
  if (name.empty())
    refusal = "please_pick_the_characters_name";
  else if (!GameUtilities::ValidateName(name))
    refusal = "invalid_character_name";
  else if (selectedServerId == 0)
    refusal = "please_choose_a_server_message";
  else if (selectedGender == Gender::None)
    refusal = "please_choose_a_gender_message";
  if (!refusal) return true;
  ShowInfo(engine(), Text(engine(), refusal), kCheckSeconds);
  return false;
}

}  // namespace game
