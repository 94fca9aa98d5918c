#pragma once

namespace game {

// Turns the stored preferences into the running client's state: volumes, HUD size, camera
// distance, frame limit, chat overlay and screen mode. The preferences module implements it and
// registers it as the engine's singleton; the HUD asks for everything once it has loaded.
class IPreferencesApplier {
 public:
  virtual ~IPreferencesApplier() = default;
  virtual void UpdateEverything() = 0;
};

}  // namespace game
