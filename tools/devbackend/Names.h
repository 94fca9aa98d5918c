#pragma once
#include <string>
#include <string_view>

namespace devbackend {

std::string Trim(std::string_view text);

// Character and guild names, by the rule the game itself checks: letters (a-z, A-Z, À-ÿ) and
// single spaces, longer than two characters, not single letters spaced apart; at most 30.
bool IsValidName(std::string_view trimmed);

// Trimmed and lower-cased, so that sign-in does not depend on how the address was typed.
std::string NormalizeEmail(std::string_view email);
bool IsValidEmail(std::string_view normalized);

}  // namespace devbackend
