/*
 * Maps letter case by decoding UTF-8 to code points, shifting each by fixed offsets between the
 * alphabets' upper and lower blocks, and encoding it again. The string functions share MapText and
 * differ only in the map and in how many code points it may touch. Decode reports a malformed byte
 * as length 0, and its callers must then step one byte themselves or their loops would not end.
 */
#include "engine/text/Utf8Case.h"

#include <cstdint>

namespace engine::text {

namespace {

// Latin Extended-A pairs upper and lower case even-odd, except in these two runs, odd-even.
bool OddUpperRun(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }
// These have no partner next to them, so the parity rule would turn them into unrelated letters;
// both mappings test this before using parity.
bool UnpairedLatinA(char32_t c) {
  return c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x178 || c == 0x17F;
}

// The code point at text[i] and its length in bytes; length 0 for a byte that starts no
// well-formed sequence.
char32_t Decode(std::string_view text, size_t i, size_t& length) {
  // Needs i < text.size(). Bytes are read as unsigned because the range tests below would fail on
  // negative char values.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  unsigned char b = p[i];
  length = 0;
  if (b < 0x80) {
    length = 1;
    return b;
  }
  size_t need = 0;
  char32_t value = 0;
  // The allowed range of the second byte, narrowed for four lead bytes: after E0 and F0 it
  // excludes overlong forms, after ED surrogates, and after F4 values above 0x10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    need = 2;
    value = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 3;
    value = b & 0x0F;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 4;
    value = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + need > n) return 0;
  for (size_t k = 1; k < need; ++k) {
    unsigned char c = p[i + k];
    bool ok = k == 1 ? (c >= low && c <= high) : (c & 0xC0) == 0x80;
    if (!ok) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    value = (value << 6) | (c & 0x3F);
  }
  length = need;
  return value;
}

// Does not check its input; it relies on Decode yielding only valid code points and on the maps
// keeping them so.
void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <typename Map>
std::string MapText(std::string_view text, size_t maxCodePoints, Map map) {
  std::string out;
  out.reserve(text.size());
  size_t mapped = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    char32_t c = Decode(text, i, length);
    if (length == 0) {
      // Only one byte is copied, so decoding resumes at the very next one and a valid letter after
      // a bad byte is still mapped.
      out += text[i++];
      continue;
    }
    // Malformed bytes do not count towards the limit, so ToUpperFirst still maps the first real
    // code point after them.
    Encode(mapped++ < maxCodePoints ? map(c) : c, out);
    i += length;
  }
  return out;
}

}  // namespace

char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;  // micro sign
  // 0xF7, the division sign, sits among the letters but has no case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return U'I';
    if (c == 0x17F) return U'S';
    if (UnpairedLatinA(c)) return c;
    // 0x101 is odd and so lower, giving 0x100; inside an odd-even run 0x13A is the lower one,
    // giving 0x139.
    bool isLower = OddUpperRun(c) ? (c % 2 == 0) : (c % 2 == 1);
    return isLower ? c - 1 : c;
  }
  // Final sigma shares its capital with the ordinary sigma; the plain offset would give 0x3A2,
  // which is unassigned.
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

// Not an exact inverse of ToUpper: dotless i (0x131) goes up to I, which comes down as an ordinary
// i.
char32_t ToLower(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    if (UnpairedLatinA(c)) return c;
    bool isUpper = OddUpperRun(c) ? (c % 2 == 1) : (c % 2 == 0);
    return isUpper ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c == 0x386) return 0x3AC;
  // 0x25 leads from 0x388 to 0x3AD, undoing the table in ToUpper; 0x386 needs its own line because
  // 0x387 breaks the run.
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::string ToUpper(std::string_view text) {
  return MapText(text, SIZE_MAX, [](char32_t c) { return ToUpper(c); });
}

std::string ToLower(std::string_view text) {
  return MapText(text, SIZE_MAX, [](char32_t c) { return ToLower(c); });
}

std::string ToUpperFirst(std::string_view text) {
  return MapText(text, 1, [](char32_t c) { return ToUpper(c); });
}

// Steps exactly as MapText does, so both agree on what one code point is.
size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    size_t length = 0;
    Decode(text, i, length);
    i += length == 0 ? 1 : length;
  }
  return count;
}

}  // namespace engine::text
