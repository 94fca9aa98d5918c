#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>

namespace engine::audio {

class AudioClip;
class MixerDevice;

// Clips by path under a root folder, each decoded once. A file that does not load is logged
// once and stays null, so a missing sound does not flood the log every time it would play.
class AudioClipCache {
 public:
  AudioClipCache(std::shared_ptr<MixerDevice> device, std::filesystem::path root);
  ~AudioClipCache();

  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  // A WAV or OGG file decoded whole (effects, short loops).
  std::shared_ptr<AudioClip> Load(const std::string& path);
  // A file streamed as it plays (music).
  std::shared_ptr<AudioClip> LoadStream(const std::string& path);
  // A clip made in memory (generated sounds), cached under its name.
  std::shared_ptr<AudioClip> Add(const std::string& name, std::span<const uint8_t> bytes);

  void Clear() { clips_.clear(); }

 private:
  std::shared_ptr<MixerDevice> device_;
  std::filesystem::path root_;
  std::map<std::pair<std::string, bool>, std::shared_ptr<AudioClip>> clips_;  // (path, streamed)
};

}  // namespace engine::audio
