#pragma once
#include <cstddef>
#include <vector>

namespace engine::input {

// A vibration motor: the SDL haptic device on the client, a recorder in tests and on servers.
class Haptics {
 public:
  virtual ~Haptics() = default;
  // Strength 0..1 for a number of seconds.
  virtual void Vibrate(float strength, float seconds) = 0;
};

// Keeps the vibrations asked for, the newest kMaxPulses of them.
class HapticsRecorder final : public Haptics {
 public:
  static constexpr size_t kMaxPulses = 256;
  struct Pulse {
    float strength;
    float seconds;
  };

  void Vibrate(float strength, float seconds) override {
    if (pulses_.size() >= kMaxPulses) pulses_.erase(pulses_.begin());
    pulses_.push_back({strength, seconds});
  }
  const std::vector<Pulse>& pulses() const { return pulses_; }

 private:
  std::vector<Pulse> pulses_;
};

}  // namespace engine::input
