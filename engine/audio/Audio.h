#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioCapture.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}

namespace engine::audio {

class AudioClip;
class AudioClipCache;
class MixerDevice;

// A sound the mixer was asked to play: a channel for a sample clip, the music stream otherwise.
struct Voice {
  int channel = -1;
  uint64_t playId = 0;  // 0: nothing was started
  bool music = false;
};

// The engine's audio: the shared mixer, the clip cache and the capture. Sources play through it.
// Without any device (not even the dummy driver) everything is silent and logged once.
class Audio final : public Subsystem {
 public:
  Audio();
  ~Audio() override;

  static Audio& Of(Engine& engine);
  static Audio& Current();

  bool available() const { return device_ != nullptr; }
  AudioClipCache& clips() { return *clips_; }
  AudioCapture& capture() { return capture_; }

  // Volume 0..1. A stream replaces the stream playing before it (the mixer has one).
  Voice Play(AudioClip& clip, float pitch, float volume, bool loop);
  bool Playing(const Voice& voice) const;
  void SetVolume(const Voice& voice, float volume);
  // The mixer's current volume for a playing voice, 0..1; 0 when it does not play.
  float VolumeOf(const Voice& voice) const;
  void Stop(Voice& voice);

 private:
  std::shared_ptr<MixerDevice> device_;
  std::unique_ptr<AudioClipCache> clips_;
  AudioCapture capture_;
};

}  // namespace engine::audio
