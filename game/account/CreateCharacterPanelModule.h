#pragma once
#include "engine/core/Routine.h"
#include "game/account/CharacterChoices.h"
#include "game/core/ApiRecords.h"

namespace game {

// Another character for the signed-in account, on the server and with the gender chosen.
class CreateCharacterPanelModule final : public CharacterChoices {
 public:
  void CreateNewCharacter();

 private:
  engine::Routine Create(std::string url, ApiCreatePlayerResource record);
  bool requestRunning_ = false;
};

}  // namespace game
