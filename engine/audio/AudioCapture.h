#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine::audio {

// One sound handed to the mixer, as the mixer was given it.
struct PlayedSound {
  std::string clip;
  double seconds = 0;  // length of the samples played once (the resampled copy); -1: unknown
  float volume = 0;    // the mixer's volume for it right after the start, 0..1
  float pitch = 1;
  bool loop = false;
  bool streamed = false;
  int channel = -1;  // the mixer channel; -1 for music
};

// What was played while capturing, for tests: a sound device is never needed to check it.
class AudioCapture {
 public:
  static constexpr size_t kMaxSounds = 4096;  // the oldest go first beyond this

  void Start() { capturing_ = true; }
  void Stop() { capturing_ = false; }
  void Clear() { sounds_.clear(); }
  bool capturing() const { return capturing_; }
  const std::vector<PlayedSound>& sounds() const { return sounds_; }

  void Record(PlayedSound sound) {
    if (!capturing_) return;
    if (sounds_.size() >= kMaxSounds) sounds_.erase(sounds_.begin());
    sounds_.push_back(std::move(sound));
  }

 private:
  bool capturing_ = false;
  std::vector<PlayedSound> sounds_;
};

}  // namespace engine::audio
