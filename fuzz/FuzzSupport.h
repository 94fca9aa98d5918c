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
// header lines, body chunks.
template <typename F>
void ForEachRecord(std::span<const uint8_t> input, F&& f) {
  while (!input.empty()) {
    const std::size_t n = std::min<std::size_t>(input[0], input.size() - 1);
    f(input.subspan(1, n));
    input = input.subspan(1 + n);
  }
}

// The same with a two-byte little-endian length: datagrams.
template <typename F>
void ForEachDatagram(std::span<const uint8_t> input, F&& f) {
  while (input.size() >= 2) {
    const std::size_t length = input[0] | static_cast<std::size_t>(input[1]) << 8;
    const std::size_t n = std::min(length, input.size() - 2);
    f(input.subspan(2, n));
    input = input.subspan(2 + n);
  }
}

// Cuts the input into packets of a channel byte, a two-byte little-endian length and that many
// bytes (the last one short): what a peer sends over a connection.
template <typename F>
void ForEachPacket(std::span<const uint8_t> input, F&& f) {
  while (input.size() >= 3) {
    const int channel = input[0] & 1;
    const std::size_t length = input[1] | static_cast<std::size_t>(input[2]) << 8;
    const std::size_t n = std::min(length, input.size() - 3);
    if (!f(input.subspan(3, n), channel)) return;
    input = input.subspan(3 + n);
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
