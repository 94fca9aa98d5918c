#pragma once
#include <functional>
#include <string_view>

namespace game {

// What the local player's module shows and plays: the toast, the message box and the interface
// sound. The client interface implements it and registers it as the engine's singleton; without
// one (the server, headless clients) nothing is shown. Texts arrive translated, ready to show.
class IPlayerNotices {
 public:
  virtual ~IPlayerNotices() = default;

  // A new toast replaces the one on screen; it hides itself after the seconds given.
  virtual void ShowInfoToast(std::string_view text, float seconds) = 0;
  virtual void ShowSuccessToast(std::string_view text, float seconds) = 0;
  virtual void ShowErrorToast(std::string_view text, float seconds) = 0;

  // A modal box with two buttons. A button runs its action, or closes the box when it has none.
  virtual void ShowMessageBox(std::string_view text, std::string_view positiveLabel,
                              std::string_view negativeLabel, std::function<void()> positiveAction,
                              std::function<void()> negativeAction) = 0;
  virtual void CloseMessageBox() = 0;

  // Once, on the interface's sound source (the object tagged "HUD_SFX").
  virtual void PlaySound(std::string_view clip) = 0;
};

}  // namespace game
