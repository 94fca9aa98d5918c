/*
 * Opens SDL's audio and SDL_mixer for the process and hands them out as one shared device, closing
 * them when the last holder lets go. Channels and the music each carry the id of the play last set
 * on them, and a play counts as sounding only while its id is still there and SDL_mixer reports
 * sound.
 */
#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts for the device, and clips and their resampled
  // copies are always 16-bit stereo at one rate.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) ==
      0) {
    return true;
  }
  // SDL counts these starts, so a failed open gives its own back. The retry also needs audio to
  // start afresh, since the driver hint is read at that point.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// A weak pointer, so that remembering the device does not keep it open.
std::weak_ptr<MixerDevice>& Shared() {
  static std::weak_ptr<MixerDevice> shared;
  return shared;
}

std::atomic<bool>& Disabled() {
  static std::atomic<bool> disabled{false};
  return disabled;
}

}  // namespace

void MixerDevice::DisableForProcess() { Disabled() = true; }

std::shared_ptr<MixerDevice> MixerDevice::Acquire() {
  if (Disabled()) return nullptr;
  if (auto device = Shared().lock()) return device;
  if (!OpenMixer()) {
    Log::Warning("Audio: no sound device ({}); using the dummy driver", SDL_GetError());
    // The override priority makes the hint win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer()) {
      Log::Error("Audio: the mixer did not open: {}", SDL_GetError());
      return nullptr;
    }
  }
  std::shared_ptr<MixerDevice> device(new MixerDevice());
  device->frequency_ = kFrequency;
  device->outputChannels_ = kOutputChannels;
  Mix_AllocateChannels(kChannels);
  // 0 stands for no play; NewPlayId counts from 1.
  device->channelPlay_.assign(kChannels, 0);
  Shared() = device;
  return device;
}

MixerDevice::~MixerDevice() {
  // Sounds stop before the mixer closes, and the mixer closes before SDL's audio, the reverse of
  // opening.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerDevice::SetChannelPlay(int channel, uint64_t playId) {
  if (channel >= 0 && channel < static_cast<int>(channelPlay_.size())) {
    channelPlay_[static_cast<size_t>(channel)] = playId;
  }
}

bool MixerDevice::ChannelPlays(int channel, uint64_t playId) const {
  // The range test comes first, so a channel of -1 never indexes the list. If play 7 ended on
  // channel 3 and play 9 took it, asking for 7 gives false although the channel sounds.
  return channel >= 0 && channel < static_cast<int>(channelPlay_.size()) && playId != 0 &&
         channelPlay_[static_cast<size_t>(channel)] == playId && Mix_Playing(channel) != 0;
}

bool MixerDevice::MusicPlays(uint64_t playId) const {
  return playId != 0 && musicPlay_ == playId && Mix_PlayingMusic() != 0;
}

}  // namespace engine::audio
