#pragma once

namespace engine {

// The value of one hexadecimal digit of either case, or -1; takes char and char32_t alike.
template <typename Char>
constexpr int HexDigit(Char c) {
  if (c >= Char('0') && c <= Char('9')) return static_cast<int>(c - Char('0'));
  if (c >= Char('a') && c <= Char('f')) return static_cast<int>(c - Char('a')) + 10;
  if (c >= Char('A') && c <= Char('F')) return static_cast<int>(c - Char('A')) + 10;
  return -1;
}

}  // namespace engine
