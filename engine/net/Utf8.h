#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::net {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Text that reaches the
// interface or the backend's JSON must be valid, and every peer's reader refuses anything else.

// How many leading bytes form valid UTF-8; the whole size when all of it is valid.
std::size_t ValidUtf8Prefix(std::span<const uint8_t> bytes);

inline bool IsValidUtf8(std::span<const uint8_t> bytes) {
  return ValidUtf8Prefix(bytes) == bytes.size();
}

// The text with each maximal ill-formed subsequence replaced by U+FFFD, the substitution that
// other decoders make, so the same bad bytes read the same everywhere.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace engine::net
