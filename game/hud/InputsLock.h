#pragma once

namespace engine {
class Engine;
}

namespace game {

// A popup's hold on GameSettings' InputsEnabled while its field has the focus. The popup lets
// go when the field loses the focus and also when the popup is closed or hidden by anyone
// else, so the hotkeys never stay dead behind a panel that is gone.
class InputsLock final {
 public:
  void Take(engine::Engine& engine);
  void Release(engine::Engine& engine);
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace game
