/*
 * Converts between #RRGGBB text and colors whose channels run from 0 to 1, two hex digits per
 * channel.
 */
#include "game/economy/HtmlColor.h"

#include <cmath>

#include <fmt/format.h>

namespace game {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour sent by a client is stored unchecked, so NaN must save as something too.
unsigned ToByte(float component) {
  // Written as a negated comparison because NaN fails every ordering, so it lands here with zero
  // and the negatives.
  if (!(component > 0.0f)) return 0;
  return static_cast<unsigned>(std::nearbyint(std::fmin(component, 1.0f) * 255.0f));
}

}  // namespace

std::optional<engine::Color> HtmlColor::TryParse(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  float components[3] = {};
  // For "#FF8000" the second pass reads characters 3 and 4, '8' and '0', giving 128 / 255, about
  // 0.502; ToByte turns that back into 128.
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    components[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color{components[0], components[1], components[2], 1.0f};
}

std::string HtmlColor::ToRgbText(engine::Color color) {
  return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

}  // namespace game
