#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
}  // namespace engine::audio
namespace engine::render {
class SpriteRenderer;
}

namespace game {

struct SfxSettings {
  std::shared_ptr<engine::audio::AudioClip> sfxAudioClip;
  float sfxPlayDelay = 0;  // seconds after the effect starts
};

// A short-lived effect (a hit, a cast, an impact): sprite frames at a fixed pace and sounds at
// set delays. An effect that does not loop removes its object once its last frame has shown and
// its last sound has played.
class EffectModule final : public engine::Component {
 public:
  std::vector<engine::render::Sprite> sprites;
  bool reverse = false;
  float speed = 0.1f;  // seconds per frame
  bool loop = false;
  std::vector<SfxSettings> sfxSettings;
  float minPitch = 0.8f;
  float maxPitch = 1.2f;
  float maxVolume = 0.85f;

  int32_t currentSpriteIndex = 0;
  float timer = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowFrame();
  void DrawSound();
  void PlaySound(size_t entry);
  void Finish();

  engine::render::SpriteRenderer* renderer_ = nullptr;
  engine::audio::AudioSource* audio_ = nullptr;
  double lastSoundEnd_ = 0;  // game time the last delayed sound has ended
  bool finished_ = false;
};

}  // namespace game
