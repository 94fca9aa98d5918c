#pragma once
#include <string_view>

namespace engine::text {

// The separators and symbols that number and date texts take from a culture, by the culture's
// .NET name. Only the cultures of the game's language packs are known; any other name gets the
// invariant culture, so a broken pack still shows readable numbers.
struct FormatCulture {
  std::string_view Name;
  std::string_view GroupSeparator;
  std::string_view DecimalSeparator;
  std::string_view NegativeSign;
  std::string_view NaNSymbol;
  std::string_view PositiveInfinitySymbol;
  std::string_view NegativeInfinitySymbol;
  // What "{0}" of a date shows: the short date, a space, the long time.
  std::string_view ShortDatePattern;
  std::string_view LongTimePattern;
  std::string_view AMDesignator;
  std::string_view PMDesignator;

  static const FormatCulture& Invariant();
  static const FormatCulture& Find(std::string_view name);
};

}  // namespace engine::text
