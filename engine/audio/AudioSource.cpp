/*
 * Plays one main clip and a limited set of overlapping one-shots through the engine's Audio,
 * keeping voices to address what it started. The clip sounds at the set volume times a fade
 * factor, or at 0 when muted; Update moves that factor and ApplyVolume passes the result on.
 * Starting a sound goes through Audio::Of, while the other calls use audio() and cope with null.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::audio {

std::vector<AudioSource*> AudioSource::WithTag(Engine& engine, std::string_view tag) {
  std::vector<AudioSource*> sources;
  for (GameObject* object : engine.FindGameObjectsWithTag(tag, true)) {
    for (AudioSource* source : object->GetComponents<AudioSource>()) sources.push_back(source);
  }
  return sources;
}

// Null until something played: a source that never sounded does not open the mixer to stop.
Audio* AudioSource::audio() const { return engine().FindSubsystem<Audio>(); }

void AudioSource::SetVolume(float volume) {
  volume_ = math::Clamp01(volume);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  // Nothing is lost without a mixer: the volume and mute are already stored, and the next Start
  // reads them through Effective.
  if (audio() == nullptr) return;
  Audio& mixer = *audio();
  mixer.SetVolume(voice_, Effective());
  for (const OneShot& shot : oneShots_) {
    // One-shots leave out the fade factor. With volume 0.5 and scale 0.8 one stays at 0.4 while
    // the clip fades.
    mixer.SetVolume(shot.voice, mute_ ? 0.0f : volume_ * shot.scale);
  }
}

void AudioSource::Play() { Start(1); }

void AudioSource::Start(float fade) {
  Audio& mixer = Audio::Of(engine());
  mixer.Stop(voice_);
  fadeRate_ = 0;
  // Set before the clip starts, because Effective reads fade_ for the first volume. A rate of 0
  // with the factor on its target also ends a fade left over from the play before.
  fade_ = fadeTarget_ = fade;
  if (!clip_) {
    Log::Warning("AudioSource on '{}': Play without a clip", gameObject().name());
    return;
  }
  voice_ = mixer.Play(*clip_, pitch_, Effective(), loop_);
}

void AudioSource::FadeIn(float seconds) {
  if (seconds <= 0) {
    Play();
    return;
  }
  // Started silent, so that not one buffer sounds at full volume.
  Start(0);
  fadeTarget_ = 1;
  fadeRate_ = 1.0f / seconds;
}

void AudioSource::FadeOut(float seconds) {
  if (seconds <= 0 || audio() == nullptr || !audio()->Playing(voice_)) {
    Stop();
    return;
  }
  fadeTarget_ = 0;
  // Measured from the present factor, so a fade out that cuts into a fade in does not jump: at 0.5
  // over 2 seconds the rate is 0.25 per second.
  fadeRate_ = fade_ / seconds;
}

void AudioSource::Stop() {
  if (Audio* mixer = audio()) {
    mixer->Stop(voice_);
    for (OneShot& shot : oneShots_) mixer->Stop(shot.voice);
  }
  oneShots_.clear();
  fadeRate_ = 0;
  fade_ = fadeTarget_ = 1;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '{}': PlayOneShot without a clip", gameObject().name());
    return;
  }
  if (clip->streamed()) {
    Log::Warning("AudioSource on '{}': '{}' is streamed music, not a one-shot", gameObject().name(),
                 clip->name());
    return;
  }
  Audio& mixer = Audio::Of(engine());
  // Finished one-shots go first, so that they do not count toward the limit and cost a sounding
  // one its place. The rest stay in the order they started, which makes the front the oldest.
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !mixer.Playing(shot.voice); });
  if (oneShots_.size() >= kMaxOneShots) {
    mixer.Stop(oneShots_.front().voice);
    oneShots_.erase(oneShots_.begin());
  }
  const float scale = std::max(0.0f, volumeScale);
  Voice voice = mixer.Play(*clip, pitch_, mute_ ? 0.0f : volume_ * scale, false);
  if (voice.playId != 0) oneShots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const {
  if (audio() == nullptr) return false;
  const Audio& mixer = *audio();
  if (mixer.Playing(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return mixer.Playing(shot.voice); });
}

float AudioSource::mixerVolume() const {
  return audio() == nullptr ? 0.0f : audio()->VolumeOf(voice_);
}

void AudioSource::Update() {
  if (fadeRate_ == 0) return;
  // Unscaled time, so a fade keeps its length when the game is slowed or paused.
  const float step = fadeRate_ * engine().time().unscaledDeltaTime;
  // The min and max stop the step at the target, which makes the equality test below reliable:
  // 0.95 plus a step of 0.1 lands on exactly 1.
  fade_ = fadeTarget_ > fade_ ? std::min(fadeTarget_, fade_ + step)
                              : std::max(fadeTarget_, fade_ - step);
  if (fade_ == fadeTarget_) {
    fadeRate_ = 0;
    if (fadeTarget_ == 0) {
      // Stop puts the factor back to 1, so returning here keeps ApplyVolume from sending full
      // volume to the voice that has just faded out.
      Stop();
      return;
    }
  }
  ApplyVolume();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine::audio
