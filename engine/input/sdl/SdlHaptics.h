#pragma once
#include <memory>

#include "engine/input/Haptics.h"

namespace engine::input {

// Rumble on SDL's first haptic device.
class SdlHaptics final : public Haptics {
 public:
  // Null when there is no haptic device that can rumble: the input keeps its recorder.
  static std::unique_ptr<SdlHaptics> Open();
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Vibrate(float strength, float seconds) override;

 private:
  explicit SdlHaptics(void* device) : device_(device) {}
  void* device_;  // an SDL_Haptic
};

}  // namespace engine::input
