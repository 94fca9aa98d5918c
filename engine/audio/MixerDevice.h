#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

// The process's one SDL_mixer output, shared by every engine in the process (tests run several)
// and closed when the last user lets go. Main thread only.
class MixerDevice {
 public:
  static constexpr int kChannels = 32;

  // Opened on first use: a sound device when there is one, else SDL's dummy driver. Null when
  // even that fails (logged).
  static std::shared_ptr<MixerDevice> Acquire();
  // For a process of many headless engines on several threads (the bot swarm), where opening and
  // closing SDL's audio from each would race: from now on Acquire gives none and nothing of
  // SDL's audio starts. Before any engine runs.
  static void DisableForProcess();
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  int frequency() const { return frequency_; }
  int outputChannels() const { return outputChannels_; }
  int bytesPerFrame() const { return 2 * outputChannels_; }  // signed 16-bit samples

  // Which play owns a mixer channel now: a channel read as playing only for the play that
  // started it, so a finished sound's channel taken by another source is not mistaken for it.
  uint64_t NewPlayId() { return ++lastPlayId_; }
  void SetChannelPlay(int channel, uint64_t playId);
  bool ChannelPlays(int channel, uint64_t playId) const;
  // Likewise for the one music stream.
  void SetMusicPlay(uint64_t playId) { musicPlay_ = playId; }
  bool MusicPlays(uint64_t playId) const;

 private:
  MixerDevice() = default;

  int frequency_ = 0;
  int outputChannels_ = 0;
  uint64_t lastPlayId_ = 0;
  uint64_t musicPlay_ = 0;
  std::vector<uint64_t> channelPlay_;
};

}  // namespace engine::audio
