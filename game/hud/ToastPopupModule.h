#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// The client's one short coloured banner. It sits on an object that stays active; `banner` is
// the object shown and hidden, its image the background and its first text the message. A new
// toast replaces the one on screen and withdraws that one's scheduled hide, so an earlier
// toast's timer never cuts a later one short.
class ToastPopupModule final : public engine::Component {
 public:
  enum class Kind { Info, Success, Error };
  struct Scheme {
    engine::Color text;
    engine::Color background;
  };
  static Scheme SchemeOf(Kind kind);

  engine::GameObject* banner = nullptr;
  float destroyInterval = 0;  // seconds the current toast stays; 0: until hidden or replaced

  void ShowInfoPopup(std::string_view message, float seconds) { Show(Kind::Info, message, seconds); }
  void ShowSuccessPopup(std::string_view message, float seconds) {
    Show(Kind::Success, message, seconds);
  }
  void ShowErrorPopup(std::string_view message, float seconds) {
    Show(Kind::Error, message, seconds);
  }
  void Show(Kind kind, std::string_view message, float seconds);
  void HidePopup();
  bool shown() const;

 protected:
  void OnDestroy() override;

 private:
  void SelfDisable();
  uint64_t hideTimer_ = 0;  // 0: none scheduled
};

}  // namespace game
