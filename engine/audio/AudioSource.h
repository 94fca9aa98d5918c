#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioClip;

// A sound on an object: its clip, volume, pitch, loop and mute, played through the engine's
// Audio. A streamed clip plays as the music (one at a time). Volume and mute apply at once to
// what plays; pitch applies from the next Play (the clip is resampled, the mixer has no pitch).
// Disabling or destroying the source stops its sounds.
class AudioSource final : public Component {
 public:
  static constexpr size_t kMaxOneShots = 8;  // the oldest one-shot stops beyond this

  // The sources on objects with the tag ("BGM", "HUD_SFX"), for settings that set their volumes.
  static std::vector<AudioSource*> WithTag(Engine& engine, std::string_view tag);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  // The clip from its start; whatever this source played before stops (one-shots go on).
  void Play();
  // Play rising from silence to the volume over real seconds.
  void FadeIn(float seconds);
  // Falls to silence over real seconds, then stops. Stops at once when nothing plays.
  void FadeOut(float seconds);
  // Stops the clip and the one-shots.
  void Stop();
  // Another clip over whatever plays, at volume x scale, never looped (a sample clip only).
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // The clip or a one-shot still sounds.
  bool isPlaying() const;
  // The mixer's volume for the clip now, 0..1 (volume, mute and fade applied); 0 when silent.
  float mixerVolume() const;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    Voice voice;
    float scale;
  };
  void Start(float fade);
  float Effective() const { return mute_ ? 0.0f : volume_ * fade_; }
  void ApplyVolume();
  Audio* audio() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  Voice voice_;
  std::vector<OneShot> oneShots_;
  // Fade: the factor moves by rate per real second toward target; reaching 0 on a fade out stops.
  float fade_ = 1;
  float fadeRate_ = 0;
  float fadeTarget_ = 1;
};

}  // namespace engine::audio
