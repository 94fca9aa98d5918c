#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace game {

// "#RRGGBB" or "#RRGGBBAA", hexadecimal digits of either case (alpha 1 when it has none); false,
// and `out` untouched, for anything else. How content files write colours.
bool ParseHtmlColor(std::string_view text, engine::Color& out);

// The "#RRGGBB" texts in which the backend keeps a character's outfit colours.
class HtmlColor final {
 public:
  HtmlColor() = delete;

  // "#" and six hexadecimal digits, either case, with alpha 1; null for anything else.
  static std::optional<engine::Color> TryParse(std::string_view text);
  // "#" and six upper-case digits. The alpha is not kept; components are held in 0..1 and
  // rounded to the nearest of the 256 steps.
  static std::string ToRgbText(engine::Color color);
};

}  // namespace game
