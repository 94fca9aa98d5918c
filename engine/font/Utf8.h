#pragma once
#include <string>
#include <string_view>

namespace engine::font {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 leniently: each maximal ill-formed sequence (a stray continuation byte, a
// truncated or overlong sequence, a surrogate, a value past U+10FFFF) becomes one U+FFFD, so that
// text from players always shows and never stops the decoder.
std::u32string DecodeUtf8(std::string_view text);

// The upper-case form used by the upper-case display option: Latin, Greek and Cyrillic letters;
// anything else comes back unchanged.
char32_t ToUpper(char32_t c);

}  // namespace engine::font
