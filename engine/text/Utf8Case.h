#pragma once
#include <string>
#include <string_view>

namespace engine::text {

// Simple (one code point for one) case mapping of the letters our language packs and player
// names use: Latin-1, Latin Extended-A, basic Greek and Cyrillic. Anything else maps to itself.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

// UTF-8 in and out. Each letter is mapped as a whole code point, so accented letters keep their
// bytes well-formed; bytes that are not well-formed UTF-8 are copied as they are.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// Only the first code point in upper case, the rest as given.
std::string ToUpperFirst(std::string_view text);

// Code points in well-formed text; each stray byte counts as one.
size_t CodePointCount(std::string_view text);

}  // namespace engine::text
