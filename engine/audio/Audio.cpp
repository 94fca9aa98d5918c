/*
 * Starts, adjusts and stops sounds on the shared mixer, and hands callers small Voice values to
 * refer to them. Play sends a streamed clip to the single music stream and a sample clip to a free
 * channel, then registers a play id with the device. The other calls check that id through Playing
 * first, so a voice whose sound is over changes nothing. Sounds that start are also offered to the
 * capture.
 */
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::audio {
namespace {

int ToMixer(float volume) {
  // Rounds to the mixer's whole steps of 0..128: 0.3 becomes 38, which FromMixer reads back as
  // 0.296875.
  return static_cast<int>(std::lround(math::Clamp01(volume) * MIX_MAX_VOLUME));
}

float FromMixer(int volume) { return static_cast<float>(volume) / MIX_MAX_VOLUME; }

}  // namespace

// device_ is declared before clips_, so it is set when the cache is built from it and is released
// after the cache.
Audio::Audio()
    : device_(MixerDevice::Acquire()), clips_(std::make_unique<AudioClipCache>(device_, "")) {}

// The engine's sources stopped their sounds as their objects went, before the subsystems.
Audio::~Audio() = default;

Audio& Audio::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<Audio>()) return *found;
  return engine.AddSubsystem<Audio>();
}

Audio& Audio::Current() { return Of(Engine::Current()); }

Voice Audio::Play(AudioClip& clip, float pitch, float volume, bool loop) {
  Voice voice;
  if (!device_) return voice;
  PlayedSound played{
      .clip = clip.name(), .pitch = pitch, .loop = loop, .streamed = clip.streamed()};
  if (clip.streamed()) {
    // The stream starts at the music volume set before it.
    Mix_VolumeMusic(ToMixer(volume));
    // Here the count is of plays, so 1 means once; Mix_PlayChannel below counts repeats, where 0
    // means once.
    if (Mix_PlayMusic(clip.music(), loop ? -1 : 1) != 0) {
      Log::Warning("Audio: music '{}' does not play: {}", clip.name(), Mix_GetError());
      return voice;
    }
    voice.music = true;
    voice.playId = device_->NewPlayId();
    device_->SetMusicPlay(voice.playId);
    played.seconds = clip.length();
    played.volume = FromMixer(Mix_VolumeMusic(-1));
  } else {
    Mix_Chunk* chunk = clip.ChunkAt(pitch);
    if (chunk == nullptr) return voice;
    // The volume is set before the start so that not one buffer plays louder.
    int channel = -1;
    // The channel is picked by hand because letting the mixer choose would reveal the number only
    // after the start.
    for (int c = 0; c < MixerDevice::kChannels; ++c) {
      if (Mix_Playing(c) == 0) {
        channel = c;
        break;
      }
    }
    if (channel < 0) {
      Log::Warning("Audio: all {} channels busy; '{}' is not played", MixerDevice::kChannels,
                   clip.name());
      return voice;
    }
    Mix_Volume(channel, ToMixer(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
      Log::Warning("Audio: '{}' does not play: {}", clip.name(), Mix_GetError());
      return voice;
    }
    voice.channel = channel;
    // Channels are reused, so the number alone can't identify a sound; the id ties the voice to
    // this start.
    voice.playId = device_->NewPlayId();
    device_->SetChannelPlay(channel, voice.playId);
    played.channel = channel;
    // The chunk is already resampled, so its byte length includes the pitch: 176400 bytes at 4 per
    // frame and 44100 Hz last 1 second.
    played.seconds =
        static_cast<double>(chunk->alen) / device_->bytesPerFrame() / device_->frequency();
    played.volume = FromMixer(Mix_Volume(channel, -1));
  }
  capture_.Record(std::move(played));
  return voice;
}

bool Audio::Playing(const Voice& voice) const {
  if (!device_ || voice.playId == 0) return false;
  if (voice.music) return device_->MusicPlays(voice.playId);
  return device_->ChannelPlays(voice.channel, voice.playId);
}

void Audio::SetVolume(const Voice& voice, float volume) {
  if (!Playing(voice)) return;
  if (voice.music) {
    Mix_VolumeMusic(ToMixer(volume));
  } else {
    Mix_Volume(voice.channel, ToMixer(volume));
  }
}

float Audio::VolumeOf(const Voice& voice) const {
  if (!Playing(voice)) return 0;
  return FromMixer(voice.music ? Mix_VolumeMusic(-1) : Mix_Volume(voice.channel, -1));
}

void Audio::Stop(Voice& voice) {
  if (Playing(voice)) {
    if (voice.music) {
      Mix_HaltMusic();
      device_->SetMusicPlay(0);
    } else {
      Mix_HaltChannel(voice.channel);
      device_->SetChannelPlay(voice.channel, 0);
    }
  }
  // The reset applies even when the sound had already ended; its zero play id makes a second Stop
  // do nothing.
  voice = Voice{};
}

}  // namespace engine::audio
