#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine::audio {
class AudioClip;
}

namespace game {

// A floating combat text: drifts up and to one side, fades, and is gone after its lifetime.
class AnimatedTextModule final : public engine::Component {
 public:
  static constexpr float lifetime = 1.5f;

  float moveSpeed = 0.75f;
  float alphaSpeed = 0.75f;
  float horizontalSpeed = 0.3f;
  std::shared_ptr<engine::audio::AudioClip> sfxAudioClip;
  float minPitch = 0.8f;
  float maxPitch = 1.2f;
  float maxVolume = 0.85f;

  float horizontalDirection = 1;  // -1 or +1

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
