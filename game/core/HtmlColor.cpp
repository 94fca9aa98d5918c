/*
 * Converts between hexadecimal colour texts and float colours. ParseHtmlColor does the reading for
 * both accepted lengths, and TryParse narrows it to the form without alpha.
 */
#include "game/core/HtmlColor.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/HexDigit.h"

namespace game {

namespace {

// A colour sent by a client is stored unchecked, so NaN must save as something too.
unsigned ToByte(float component) {
  // Written as a negation because every comparison with NaN is false, which sends NaN to 0.
  if (!(component > 0.0f)) return 0;
  return static_cast<unsigned>(std::nearbyint(std::fmin(component, 1.0f) * 255.0f));
}

}  // namespace

bool ParseHtmlColor(std::string_view text, engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {0, 0, 0, 1};
  // Seven characters give three passes and nine give four.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = engine::HexDigit(text[1 + i * 2]), low = engine::HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  // Assigned only after every digit has passed, so a failure leaves the caller's colour alone.
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::optional<engine::Color> HtmlColor::TryParse(std::string_view text) {
  engine::Color color;
  if (text.size() != 7 || !ParseHtmlColor(text, color)) return std::nullopt;
  return color;
}

std::string HtmlColor::ToRgbText(engine::Color color) {
  return fmt::format("#{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

}  // namespace game
