/*
 * Runs two timers in Update: the server's drifts the synced humidity, the client's compares it
 * with the local player's map and passes the result to SetRaining. That method acts on changes of
 * state, dropping the fades and the delayed stop still pending before it starts new ones. On a
 * host both timers run.
 */
#include "game/world/RainModule.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/net/SideGuards.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/IClientPreferences.h"
#include "game/world/DayNightCycleModule.h"
#include "game/world/MapGridModule.h"
#include "game/world/Transitions.h"

namespace game {

namespace {

constexpr float kFadeSeconds = 3;
constexpr float kRipplesInSeconds = 8;
constexpr float kRipplesOutSeconds = 6;
constexpr float kStopEffectSeconds = 4;

float SoundFXVolume(engine::Engine& engine) {
  auto* prefs = engine.FindSingleton<IClientPreferences>();
  return prefs ? prefs->SoundFXVolume() : 1.0f;
}

}  // namespace

// Drift 98 by 5 and the sum 103 is cut to 100. A NaN change keeps the old humidity, since clamp
// would let NaN through.
float RainModule::Drift(float humidity, float change) {
  const float next = humidity + change;
  if (std::isnan(next)) return std::clamp(humidity, 0.0f, 100.0f);
  return std::clamp(next, 0.0f, 100.0f);
}

void RainModule::Awake() { dayNightCycleModule_ = GetComponent<DayNightCycleModule>(); }

void RainModule::OnStartServer() {
  globalHumidity = kStartHumidity;
  lastHumidityTime_ = engine().time().time;
}

void RainModule::Update() {
  const double now = engine().time().time;
  if (engine::net::ServerActive(*this) && now - lastHumidityTime_ >= humidityVariationInterval) {
    lastHumidityTime_ = now;
    // A negative rate counts by its size, which keeps the lower end of the range below the upper.
    const float rate = std::abs(humidityVariationRate);
    globalHumidity = Drift(globalHumidity, engine().random().Range(-rate, rate));
  }
  if (engine::net::ClientActive(*this) && now - lastRainCheckTime_ >= rainCheckInterval) {
    lastRainCheckTime_ = now;
    CheckRain();
  }
}

void RainModule::CheckRain() {
  const MapGridModule* grid = MapGridModule::OfLocalPlayer(engine());
  // Without a grid for the local player the rain stays as it was.
  if (!grid) return;
  const float trigger = grid->HumidityTrigger();
  // A trigger of 0 means it never rains there, and the stop is immediate. With a trigger of 60,
  // rain starts at exactly 60 and fades out below it.
  if (trigger != 0 && trigger <= globalHumidity)
    SetRaining(true, false);
  else
    SetRaining(false, trigger == 0);
}

void RainModule::SetRaining(bool raining, bool immediate) {
  CLIENT_ONLY();
  const bool changed = raining != isRaining_;
  isRaining_ = raining;
  // An immediate stop (a map where it never rains) also cuts a fade-out that is still running.
  const bool cut = !raining && immediate && rainEffectObject && rainEffectObject->activeSelf();
  // CheckRain calls this every half second; without this return each call would start the fades
  // over.
  if (!changed && !cut) return;
  if (dayNightCycleModule_) dayNightCycleModule_->UpdateAmbientLightColor();
  // Old fades would go on writing the same rates and volume as the new ones.
  StopAllRoutines();
  // Rain that returns within the four seconds would otherwise be hidden by the stop left from the
  // last one.
  CancelInvoke(stopInvoke_);
  const float volume = SoundFXVolume(engine());
  const float fade = immediate ? 0 : kFadeSeconds;
  if (raining) {
    StartRainEffect();
    StartRoutine(TransitionParticleRate(rainDropsParticleSystem, kDropsRate, fade));
    StartRoutine(TransitionParticleRate(rainRipplesParticleSystem, kRipplesRate,
                                        immediate ? 0 : kRipplesInSeconds));
    StartRoutine(TransitionAudioVolume(rainSFXAudioSource, 0, volume, fade));
    return;
  }
  StartRoutine(TransitionParticleRate(rainDropsParticleSystem, 0, fade));
  StartRoutine(
      TransitionParticleRate(rainRipplesParticleSystem, 0, immediate ? 0 : kRipplesOutSeconds));
  // Starts from the volume reached so far, so a stop during the fade-in makes no jump in loudness.
  const float from = rainSFXAudioSource ? rainSFXAudioSource->volume() : volume;
  StartRoutine(TransitionAudioVolume(rainSFXAudioSource, from, 0, fade));
  if (immediate)
    StopRainEffect();
  else
    stopInvoke_ = Invoke([this] { StopRainEffect(); }, kStopEffectSeconds);
}

void RainModule::StartRainEffect() {
  CLIENT_ONLY();
  if (rainEffectObject) rainEffectObject->SetActive(true);
  // As the effect's emitters would on waking: a stop at the end of the last rain ended them.
  for (auto& emitter : {rainDropsParticleSystem, rainRipplesParticleSystem})
    if (emitter && !emitter->isPlaying()) emitter->Play();
}

void RainModule::StopRainEffect() {
  CLIENT_ONLY();
  if (rainEffectObject) rainEffectObject->SetActive(false);
}

}  // namespace game
