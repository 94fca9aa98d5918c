#include "engine/core/Guid.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "engine/core/HexDigit.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// Positions in text order of the platform's bytes 0..15: the first three groups are reversed.
constexpr std::array<uint8_t, Guid::kSize> kPlatformToText = {3, 2, 1,  0,  5,  4,  7,  6,
                                                              8, 9, 10, 11, 12, 13, 14, 15};
// Byte index at which a hyphen comes before it in the text form.
constexpr bool HyphenBefore(std::size_t byteIndex) {
  return byteIndex == 4 || byteIndex == 6 || byteIndex == 8 || byteIndex == 10;
}

}  // namespace

Guid Guid::NewGuid(Random& random) {
  Guid guid;
  for (std::size_t half = 0; half < 2; ++half) {
    uint64_t bits = random.NextU64();
    for (std::size_t i = 0; i < 8; ++i)
      guid.text_[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  guid.text_[6] = static_cast<uint8_t>((guid.text_[6] & 0x0F) | 0x40);  // version 4
  guid.text_[8] = static_cast<uint8_t>((guid.text_[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  Guid guid;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < kSize; ++i) {
    if (HyphenBefore(i) && text[pos++] != '-') return std::nullopt;
    const int high = HexDigit(text[pos++]);
    const int low = HexDigit(text[pos++]);
    if (high < 0 || low < 0) return std::nullopt;
    guid.text_[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return guid;
}

Guid Guid::Parse(std::string_view text) {
  if (auto guid = TryParse(text)) return *guid;
  throw std::invalid_argument("not a unique identifier: \"" + std::string(text) + "\"");
}

// The reordering of kPlatformToText on whole words, since the wire reads and writes identifiers
// in bulk; it is its own inverse.
static void Reorder(const uint8_t* from, uint8_t* to) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t word;
    std::memcpy(&word, from, 8);
    word = uint64_t{__builtin_bswap32(static_cast<uint32_t>(word))} |
           uint64_t{__builtin_bswap16(static_cast<uint16_t>(word >> 32))} << 32 |
           uint64_t{__builtin_bswap16(static_cast<uint16_t>(word >> 48))} << 48;
    std::memcpy(to, &word, 8);
  } else {
    for (std::size_t i = 0; i < 8; ++i) to[kPlatformToText[i]] = from[i];
  }
  std::memcpy(to + 8, from + 8, 8);
}

Guid Guid::FromBytes(std::span<const uint8_t, kSize> bytes) {
  Guid guid;
  Reorder(bytes.data(), guid.text_.data());
  return guid;
}

Guid::Bytes Guid::ToBytes() const {
  Bytes bytes;
  Reorder(text_.data(), bytes.data());
  return bytes;
}

std::string Guid::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < kSize; ++i) {
    if (HyphenBefore(i)) text += '-';
    text += kDigits[text_[i] >> 4];
    text += kDigits[text_[i] & 0x0F];
  }
  return text;
}

std::size_t Guid::Hash() const {
  // FNV-1a: identifiers are mostly random already, this only has to mix all 16 bytes.
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : text_) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace engine
