#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

enum class FileAccess { OwnerOnly, OwnerWrites };  // 0600, 0644

// Writes the whole content so that the file holds either its old or its new text, never a part:
// a temporary file beside it, flushed to disk, then renamed over it. Missing folders are made
// (owner only). False with the reason when the file could not be written; the old one stays.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content,
                         FileAccess access, std::string& error);

// The file's text; nullopt when it is missing. A file larger than maxBytes or unreadable gives
// nullopt too, with the reason (error stays empty for a missing file).
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t maxBytes,
                                         std::string& error);

}  // namespace engine::storage
