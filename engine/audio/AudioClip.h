#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // as SDL_mixer declares it

namespace engine::audio {

class MixerDevice;

// A sound, decoded into the mixer's format (a sample clip) or opened for streaming from its file
// (a music clip: one plays at a time, decoded as it plays). Made by AudioClipCache.
class AudioClip {
 public:
  // Resampled copies kept per clip; a rarely used pitch is made again when asked for.
  static constexpr size_t kPitchCopies = 16;
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 3.0f;

  // WAV or OGG bytes (anything SDL_mixer decodes). Null with a logged error when undecodable.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const uint8_t> bytes,
                                           std::shared_ptr<MixerDevice> device);
  // A file opened for streaming. Null with a logged error when it does not open.
  static std::shared_ptr<AudioClip> OpenStream(std::string name, const std::string& path,
                                               std::shared_ptr<MixerDevice> device);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  bool streamed() const { return streamed_; }
  // Seconds at pitch 1; -1 for a stream whose length the decoder does not know.
  double length() const { return length_; }

  // The sample clip played at a pitch: a copy resampled so that it lasts length / pitch (pitch
  // clamped to [kMinPitch, kMaxPitch]). Null for a stream.
  Mix_Chunk* ChunkAt(float pitch);
  // The music handle of a stream, null for a sample clip.
  Mix_Music* music() const;

 private:
  struct Impl;
  AudioClip(std::string name, bool streamed, std::shared_ptr<MixerDevice> device);

  std::string name_;
  bool streamed_;
  double length_ = 0;
  std::shared_ptr<MixerDevice> device_;  // the mixer outlives its chunks
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::audio
