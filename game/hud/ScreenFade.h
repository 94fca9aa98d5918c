#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Graphic;
}

namespace game {

// A picture over the whole screen that fades each time it is shown: its opacity runs from
// `from` to `to` over `seconds` of game time, the clock the map change waits by. One that ends
// transparent hides itself, so that it stops catching the pointer.
class ScreenFade final : public engine::Component {
 public:
  float from = 0;
  float to = 1;
  float seconds = 1;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetOpacity(float opacity);

  engine::ui::Graphic* graphic_ = nullptr;
  float elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace game
