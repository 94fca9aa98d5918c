/*
 * Cleans and checks the names and e-mail addresses that people type in. Trim and NormalizeEmail
 * return a cleaned copy, while the two validity checks only answer yes or no and expect text that
 * has already been cleaned. IsValidName, for one, refuses a leading or trailing space instead of
 * removing it.
 */
#include "tools/devbackend/Names.h"

#include <cctype>
#include <vector>

namespace devbackend {
namespace {

constexpr std::size_t kMaxNameCharacters = 30;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string Trim(std::string_view text) {
  // The cast matters because isspace is undefined for negative values, which UTF-8 bytes are where
  // char is signed.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool IsValidName(std::string_view name) {
  // One letter count per word, starting with a first word that is still empty.
  std::vector<std::size_t> wordLengths{0};
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == ' ') {
      if (wordLengths.back() == 0) return false;  // leading or doubled space
      wordLengths.push_back(0);
    } else if (IsAsciiLetter(c)) {
      ++wordLengths.back();
    } else if (c == 0xC3 && i + 1 < name.size() &&
               static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(name[i + 1]) <= 0xBF) {
      // Skipping the second byte makes the pair count as one letter: "Zoë" is four bytes but three
      // characters, and so long enough.
      ++i;  // U+00C0..U+00FF in UTF-8
      ++wordLengths.back();
    } else {
      return false;
    }
    ++characters;
  }
  // Catches an empty name and a trailing space, which both leave the last word at zero.
  if (wordLengths.back() == 0) return false;
  // Spaces count as characters here.
  if (characters <= 2 || characters > kMaxNameCharacters) return false;
  if (wordLengths.size() > 1) {
    bool allSingle = true;
    // "A B C" gives lengths 1, 1, 1 and is refused; "A Bc" gives 1, 2 and passes.
    for (auto length : wordLengths) allSingle = allSingle && length == 1;
    if (allSingle) return false;
  }
  return true;
}

std::string NormalizeEmail(std::string_view email) {
  std::string normalized = Trim(email);
  for (auto& c : normalized) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return normalized;
}

bool IsValidEmail(std::string_view email) {
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= email.size()) return false;
  if (email.find('@', at + 1) != std::string_view::npos || email.size() > 254) return false;
  for (char c : email) {
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return false;
  }
  // The search starts at the @, so "a.b@host" fails: its dot comes before it.
  return email.find('.', at) != std::string_view::npos;
}

}  // namespace devbackend
