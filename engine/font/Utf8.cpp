/*
 * Decodes UTF-8 in one forward pass: the first byte fixes the length and the range allowed for the
 * second byte, the later bytes add six bits each, and a break in the sequence gives one
 * replacement character. Upper-casing is passed on to engine::text.
 */
#include "engine/font/Utf8.h"

#include <cstdint>

#include "engine/text/Utf8Case.h"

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
      // E0 80 would spell a value below U+0800 in three bytes; ED A0 would begin the surrogates at
      // U+D800.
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
      // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
      value = (value << 6) | (c & 0x3F);
    }
    out.push_back(ok ? value : kReplacementCharacter);
    // After a failure j stands on the byte that broke the sequence, so that byte is read again as
    // a start: E2 41 gives U+FFFD, then 'A'.
    i = j;
  }
  return out;
}

char32_t ToUpper(char32_t c) { return engine::text::ToUpper(c); }

}  // namespace engine::font
