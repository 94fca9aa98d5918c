#pragma once
// Shared by the fuzz targets: quiet logs and a scratch folder for parsers that read files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

inline std::span<const uint8_t> Bytes(const uint8_t* data, std::size_t size) {
  return {data, size};
}
inline std::string_view Text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Cuts the input into records of a one-byte length and that many bytes (the last one short):
// datagrams, reads, events.
template <typename F>
void ForEachRecord(std::span<const uint8_t> input, F&& f) {
  while (!input.empty()) {
    const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
    f(input.subspan(1, n));
    input = input.subspan(1 + n);
  }
}

// Logging every rejected input would cost more than parsing it.
inline void QuietLogs() {
  static const bool once = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)once;
}

// One folder per fuzzing process, removed when it ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "emberveil-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path Write(const std::string& name, std::string_view contents) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

inline const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace fuzz
