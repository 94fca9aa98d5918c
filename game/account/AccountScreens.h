#pragma once
#include "game/account/ServerList.h"
#include "game/core/ClientSettings.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class AccountSceneModule;

// The designed account scene, built under a canvas as "Account" with the AccountSceneModule on
// it. Its parts, found by path from the canvas:
//   Account/SignIn/Panel: EmailButton, GoogleButton, AppleButton, LogoutButton, LanguageButton,
//     BetaButton
//   Account/EmailPopup/Panel: Email, Password, SignIn, Forgot, Close
//   Account/Terms/Panel: Text, Accept, Decline          Account/Beta/Panel: Text, Close
//   Account/Register/Panel: Name, Servers/<name>, Genders/Male|Female, ServerName, Create, Back
//   Account/Characters/Panel: PremiumDays, Banned, Slots (Viewport/Content/Slot N: Name, Info,
//     Class, Glow), ServerName, ServerType, Connect, Delete, New, Back
//   Account/DeletePopup/Panel: Name, Confirm, Clear, Cancel
//   Account/CreateCharacter/Panel: Name, Servers/<name>, Genders/Male|Female, ServerName,
//     Create, Back
//   Account/RecoveryRequest/Panel: EmailOrName, Send, Close
//   Account/RecoveryConfirm/Panel: Code, Password, Change, Close
//   Account/Languages/Panel: english.json, portuguese.json (each with Check), Close
// Only the sign-in screen starts shown.
namespace account_screens {

struct Options {
  ClientSettings settings;
  ServerList servers;
  engine::GameObject* networkManager = nullptr;
};

AccountSceneModule& BuildAccountScene(engine::ui::RectTransform& canvas, Options options);

}  // namespace account_screens
}  // namespace game
