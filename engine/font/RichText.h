#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::font {

// How a stretch of text is drawn.
struct TextStyle {
  Color color{1, 1, 1, 1};
  int size = 14;  // pixels
  bool bold = false;
  constexpr bool operator==(const TextStyle&) const = default;
};

// Consecutive characters of one style. Line breaks are '\n' inside the text.
struct TextRun {
  std::u32string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// The rich-text subset the game writes and players may type: <color=V> with V a name or
// #RRGGBB or #RRGGBBAA (optionally quoted), <size=N>, <b>, each closed by </color>, </size>,
// </b>; "\r\n" and "\n" break lines, a lone '\r' is dropped. Anything else that looks like a tag
// (unknown, malformed, out of range, a closing tag with nothing open of its kind, or an opening
// tag past the nesting limit) is plain text. A closing tag ends the latest open tag of its kind,
// so that badly nested input still reads sensibly. Unclosed tags run to the end.
class RichText {
 public:
  static constexpr int kMaxDepth = 16;
  static constexpr int kMaxSize = 256;
  static constexpr size_t kMaxTagLength = 32;  // between '<' and '>'

  static std::vector<TextRun> Parse(std::string_view utf8, const TextStyle& base);
  // No tags: the text as one style, only line breaks handled.
  static std::vector<TextRun> Plain(std::string_view utf8, const TextStyle& base);

  // "red", "#FFA500", "#FFA50080": the colours of <color=...>; names ignore case.
  static std::optional<Color> ParseColor(std::u32string_view value);
};

}  // namespace engine::font
