/*
 * Holds a sound either as samples decoded in memory or as a music handle streamed from a file.
 * Decode and OpenStream build the clip and fill in its handle and length; on failure they return
 * null. ChunkAt serves sample clips, making pitched copies from the decoded base and keeping a
 * limited set ordered by last use. The clip owns its chunks and music, and shares the device so
 * that the mixer is still there when they are freed.
 */
#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Pitches closer than this share one copy.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 1000.0f)); }

// Linear interpolation over interleaved 16-bit frames: the copy lasts frames / pitch.
Mix_Chunk* Resample(const Mix_Chunk& source, int channels, float pitch) {
  // Reading the bytes as int16_t relies on the mixer's output format being 16-bit.
  const auto* in = reinterpret_cast<const int16_t*>(source.abuf);
  const size_t inFrames = source.alen / (sizeof(int16_t) * static_cast<size_t>(channels));
  if (inFrames == 0) return nullptr;
  // The last source frame is the furthest position read, and the added one counts position 0. Five
  // frames at pitch 2 give 4 / 2 + 1 = 3 frames, from positions 0, 2 and 4; at pitch 0.5 they give
  // 9. The pitch must be above zero, which ChunkAt's clamp ensures.
  const auto outFrames =
      static_cast<size_t>(std::floor(static_cast<double>(inFrames - 1) / pitch)) + 1;
  const size_t bytes = outFrames * static_cast<size_t>(channels) * sizeof(int16_t);
  // SDL_malloc: the mixer frees buffers it owns with SDL_free.
  auto* out = static_cast<int16_t*>(SDL_malloc(bytes));
  if (out == nullptr) return nullptr;
  for (size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * pitch;
    const auto first = std::min(static_cast<size_t>(at), inFrames - 1);
    // The last frame has no successor, so it blends with itself instead of reading past the
    // buffer.
    const size_t second = std::min(first + 1, inFrames - 1);
    const double t = at - static_cast<double>(first);
    for (int c = 0; c < channels; ++c) {
      const double a = in[first * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      const double b = in[second * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
  }
  // The chunk points at this buffer without copying it, so on failure the buffer must be freed
  // here.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
  if (chunk == nullptr) {
    SDL_free(out);
    return nullptr;
  }
  chunk->allocated = 1;  // the buffer goes with the chunk
  return chunk;
}

}  // namespace

struct AudioClip::Impl {
  struct Copy {
    int key;
    Mix_Chunk* chunk;
    // Value of uses at the last request; the smallest marks the copy to evict.
    uint64_t lastUse;
  };
  Mix_Chunk* base = nullptr;
  Mix_Music* music = nullptr;
  std::vector<Copy> copies;
  uint64_t uses = 0;
};

AudioClip::AudioClip(std::string name, bool streamed, std::shared_ptr<MixerDevice> device)
    : name_(std::move(name)),
      streamed_(streamed),
      device_(std::move(device)),
      impl_(std::make_unique<Impl>()) {}

AudioClip::~AudioClip() {
  // Freeing a chunk halts the channels still playing it.
  for (auto& copy : impl_->copies) Mix_FreeChunk(copy.chunk);
  if (impl_->base != nullptr) Mix_FreeChunk(impl_->base);
  if (impl_->music != nullptr) Mix_FreeMusic(impl_->music);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::shared_ptr<MixerDevice> device) {
  if (!device) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes the mixer close rw, also on failure. The samples go into the chunk's own buffer,
  // so the caller's bytes may go after this call.
  Mix_Chunk* chunk = rw == nullptr ? nullptr : Mix_LoadWAV_RW(rw, 1);
  if (chunk == nullptr) {
    Log::Error("Audio: clip '{}' does not decode: {}", name, Mix_GetError());
    return nullptr;
  }
  const double frames = static_cast<double>(chunk->alen) / device->bytesPerFrame();
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), false, std::move(device)));
  clip->impl_->base = chunk;
  // device was moved into the clip above, so the frequency is read through the clip.
  clip->length_ = frames / clip->device_->frequency();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::OpenStream(std::string name, const std::string& path,
                                                 std::shared_ptr<MixerDevice> device) {
  if (!device) return nullptr;
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (music == nullptr) {
    Log::Error("Audio: music '{}' does not open: {}", name, Mix_GetError());
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), true, std::move(device)));
  clip->impl_->music = music;
  const double duration = Mix_MusicDuration(music);
  // An unknown duration comes back as zero or less and is stored as -1.
  clip->length_ = duration > 0 ? duration : -1;
  return clip;
}

Mix_Chunk* AudioClip::ChunkAt(float pitch) {
  if (impl_->base == nullptr) return nullptr;
  // NaN would pass through the clamp unchanged, so non-finite pitches become 1 first.
  pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, kMinPitch, kMaxPitch);
  const int key = PitchKey(pitch);
  if (key == 1000) return impl_->base;
  auto& copies = impl_->copies;
  ++impl_->uses;
  for (auto& copy : copies) {
    if (copy.key == key) {
      copy.lastUse = impl_->uses;
      return copy.chunk;
    }
  }
  // Resampling uses the rounded key, so a copy doesn't depend on which pitch asked first: 1.2341
  // and 1.2344 both give 1.234. The source is the base, so rounding errors don't build up from
  // copy to copy.
  Mix_Chunk* chunk = Resample(*impl_->base, device_->outputChannels(), key / 1000.0f);
  if (chunk == nullptr) {
    Log::Error("Audio: clip '{}' could not be resampled to pitch {}", name_, pitch);
    // The sound still plays, at its original pitch. Nothing is cached, so the next request tries
    // again.
    return impl_->base;
  }
  // Evicting only after a successful resample keeps the old copies when it fails. A returned copy
  // is valid until its eviction, so fetch it anew for each play.
  if (copies.size() >= kPitchCopies) {
    auto oldest = std::min_element(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
      return a.lastUse < b.lastUse;
    });
    Mix_FreeChunk(oldest->chunk);
    copies.erase(oldest);
  }
  copies.push_back({key, chunk, impl_->uses});
  return chunk;
}

Mix_Music* AudioClip::music() const { return impl_->music; }

}  // namespace engine::audio
