#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/net/SyncVar.h"

namespace engine {
class GameObject;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::render {
class ParticleEmitter;
}

namespace game {

class DayNightCycleModule;

// One humidity for the whole world, drifting on the server; each client lets it rain on the map
// it shows once the humidity reaches that map's trigger, with drops, ripples and the rain sound.
class RainModule final : public engine::net::NetworkBehaviour {
 public:
  static constexpr float rainCheckInterval = 0.5f;
  static constexpr float kStartHumidity = 50;
  static constexpr float kDropsRate = 500;
  static constexpr float kRipplesRate = 800;

  float humidityVariationRate = 5;       // at most this much per drift, either way
  float humidityVariationInterval = 10;  // seconds between two drifts
  engine::Ref<engine::GameObject> rainEffectObject;
  engine::Ref<engine::audio::AudioSource> rainSFXAudioSource;
  engine::Ref<engine::render::ParticleEmitter> rainDropsParticleSystem;
  engine::Ref<engine::render::ParticleEmitter> rainRipplesParticleSystem;

  // 0..100; change bit 1.
  engine::net::SyncVar<float> globalHumidity{this, kStartHumidity};

  float GlobalHumidity() const { return globalHumidity; }
  bool IsRaining() const { return isRaining_; }
  // The humidity after one drift by `change`, kept to 0..100.
  static float Drift(float humidity, float change);

  // Client: shows or hides the rain, over its fades or at once. Only a change of state starts
  // the effects: rain that goes on is left to run.
  void SetRaining(bool raining, bool immediate);
  void StartRainEffect();
  void StopRainEffect();

  void OnStartServer() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CheckRain();

  bool isRaining_ = false;
  bool shown_ = false;  // the effects last started were the rain's
  double lastHumidityTime_ = 0;
  double lastRainCheckTime_ = 0;
  uint64_t stopInvoke_ = 0;
  engine::Ref<DayNightCycleModule> dayNightCycleModule_;
};

}  // namespace game
