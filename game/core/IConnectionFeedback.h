#pragma once
#include <functional>
#include <string_view>

namespace game {

// The popup that tells a refused player why. The client interface implements it and registers it
// as the engine's singleton. The text arrives translated; `onClosed` runs when the player closes
// the popup.
class IConnectionFeedback {
 public:
  virtual ~IConnectionFeedback() = default;
  virtual void Show(std::string_view text, std::function<void()> onClosed) = 0;
};

}  // namespace game
