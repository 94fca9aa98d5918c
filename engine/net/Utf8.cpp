#include "engine/net/Utf8.h"

#include <cstring>

namespace engine::net {
namespace {

constexpr uint64_t kHighBits = 0x8080'8080'8080'8080ull;

// At a byte that is not ASCII: the length of the well-formed sequence starting there, or 0 with
// `bad` set to the length of the longest start of one that the bytes still match (at least 1).
std::size_t SequenceAt(const uint8_t* p, std::size_t remaining, std::size_t& bad) {
  const uint8_t lead = p[0];
  std::size_t length;
  uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const bool fits =
        k < remaining && p[k] >= (k == 1 ? low : 0x80) && p[k] <= (k == 1 ? high : 0xBF);
    if (!fits) {
      bad = k;
      return 0;
    }
  }
  return length;
}

}  // namespace

std::size_t ValidUtf8Prefix(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const std::size_t size = bytes.size();
  // Game text is mostly ASCII: eight bytes at a time while no high bit is set, the last word
  // overlapping the one before.
  if (size >= 8) {
    std::size_t at = 0;
    uint64_t word;
    for (; at + 8 <= size; at += 8) {
      std::memcpy(&word, p + at, 8);
      if (word & kHighBits) break;
    }
    if (at + 8 > size) {
      std::memcpy(&word, p + size - 8, 8);
      if (!(word & kHighBits)) return size;
    }
  }
  std::size_t i = 0;
  while (i < size) {
    while (size - i >= 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & kHighBits) break;
      i += 8;
    }
    while (i < size && p[i] < 0x80) ++i;
    if (i == size) break;
    std::size_t bad;
    const std::size_t length = SequenceAt(p + i, size - i, bad);
    if (length == 0) return i;
    i += length;
  }
  return size;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::string out;
  out.reserve(size + 8);
  std::size_t i = 0;
  while (i < size) {
    const std::size_t valid = ValidUtf8Prefix({p + i, size - i});
    out.append(text.substr(i, valid));
    i += valid;
    if (i == size) break;
    std::size_t bad;
    SequenceAt(p + i, size - i, bad);
    out.append("\xEF\xBF\xBD");
    i += bad;
  }
  return out;
}

}  // namespace engine::net
