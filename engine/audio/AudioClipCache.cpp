/*
 * Turns paths under a root folder into shared clips, kept in one map keyed by path and a streamed
 * flag. Both loaders look in the map first and store whatever they got, even null, so a failed
 * path is not tried again until the map is cleared or Add puts a clip there.
 */
#include "engine/audio/AudioClipCache.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {

AudioClipCache::AudioClipCache(std::shared_ptr<MixerDevice> device, std::filesystem::path root)
    : device_(std::move(device)), root_(std::move(root)) {}

AudioClipCache::~AudioClipCache() = default;

std::shared_ptr<AudioClip> AudioClipCache::Load(const std::string& path) {
  // The flag keeps the two forms apart: one path loaded whole and also as a stream has two
  // entries.
  auto key = std::make_pair(path, false);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  std::ifstream file(root_ / path, std::ios::binary);
  if (!file) {
    Log::Error("Audio: clip file '{}' does not open", (root_ / path).string());
  } else {
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
    clip = AudioClip::Decode(path, bytes, device_);
  }
  clips_[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClipCache::LoadStream(const std::string& path) {
  auto key = std::make_pair(path, true);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = AudioClip::OpenStream(path, (root_ / path).string(), device_);
  clips_[key] = clip;
  return clip;
}

std::shared_ptr<AudioClip> AudioClipCache::Add(const std::string& name,
                                               std::span<const uint8_t> bytes) {
  auto clip = AudioClip::Decode(name, bytes, device_);
  // Stored only when it decoded, so a failed Add leaves an earlier clip of that name in place.
  if (clip) clips_[std::make_pair(name, false)] = clip;
  return clip;
}

}  // namespace engine::audio
