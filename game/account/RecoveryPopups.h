#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class InputField;
}

namespace game {

// Asks the backend to mail a recovery code to the account of an e-mail or character name.
class PopupRequestRecoveryCodeModule final : public engine::Component {
 public:
  engine::ui::InputField* emailOrCharacterNameInput = nullptr;
  void OnGetRecoveryCodeButtonClick();

 private:
  engine::Routine Request(std::string url, std::string emailOrName);
  bool requestRunning_ = false;
};

// Sets a new password with the mailed recovery code.
class PopupRecoveryConfirmationModule final : public engine::Component {
 public:
  engine::ui::InputField* recoveryCodeInput = nullptr;
  engine::ui::InputField* newPasswordInput = nullptr;
  void OnChangePasswordClick();

 private:
  engine::Routine Confirm(std::string url, std::string code, std::string password);
  bool requestRunning_ = false;
};

}  // namespace game
