#include "engine/font/Utf8.h"

#include <cstdint>

namespace engine::font {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (this rules out overlongs, surrogates and
    // values past U+10FFFF at the first byte where they show).
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      value = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      value = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      value = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
      unsigned char c = j < n ? p[j] : 0;
      bool inRange = k == 1 ? (c >= low && c <= high) : IsContinuation(c);
      if (j >= n || !inRange) {
        ok = false;
        break;
      }
      value = (value << 6) | (c & 0x3F);
    }
    out.push_back(ok ? value : kReplacementCharacter);
    i = j;
  }
  return out;
}

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;  // micro sign
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs upper and lower case, even-odd, except in two runs that pair
    // odd-even, and the few letters with no pair.
    if (c == 0x131 || c == 0x138 || c == 0x149) return c == 0x131 ? U'I' : c;
    if (c == 0x17F) return U'S';
    bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    bool isLower = oddUpper ? (c % 2 == 0) : (c % 2 == 1);
    return isLower ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // Greek, final sigma
  if (c >= 0x3AC && c <= 0x3AF) {                                      // Greek with tonos
    constexpr char32_t kUpper[] = {0x386, 0x388, 0x389, 0x38A};
    return kUpper[c - 0x3AC];
  }
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

}  // namespace engine::font
