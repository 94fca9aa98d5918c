/*
 * Turns integers and floating-point values into text under a .NET-style format string and a
 * culture's symbols. Each value becomes a sign, a digit string and a scale, and the format is
 * classified as general, grouped or custom. Floating-point values are rounded on the way as the
 * format demands; the shared helpers then only lay out digits, pad and insert separators. An
 * unsupported format gives nullopt, though NaN and infinity return their symbols before the format
 * is looked at.
 */
#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/text/FormatCulture.h"

namespace engine::text {

namespace {

// A decimal as the formatter sees it: 0.digits x 10^scale, digits without leading zeros.
struct Decimal {
  // 1234.5 is digits "12345" with scale 4; 0.05 is digits "5" with scale -1. The sign is kept for
  // zero too.
  bool negative = false;
  std::string digits;  // empty for zero
  int scale = 0;
};

// Dropping zeros at the end leaves the value unchanged, because the scale counts from the front of
// the digits. Zero always ends up as no digits and scale 0.
void TrimTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

Decimal FromMagnitude(uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  if (magnitude != 0) d.digits = std::to_string(magnitude);
  // The scale must be taken before trimming: 1200 has scale 4 and is then cut to "12".
  d.scale = static_cast<int>(d.digits.size());
  TrimTrailingZeros(d);
  return d;
}

// "d.ddde+XX" (printf or to_chars scientific) of a finite, non-negative value.
Decimal FromScientific(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  size_t e = text.find_first_of("eE");
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // std::from_chars does not accept a leading plus sign.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  for (char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') d.digits += c;
  }
  size_t leading = d.digits.find_first_not_of('0');
  if (leading == std::string::npos) return Decimal{negative, {}, 0};
  d.digits.erase(0, leading);
  // "1.25e+03" gives digits "125" and scale 4, which is 0.125 x 10^4.
  d.scale = exponent + 1 - static_cast<int>(leading);
  TrimTrailingZeros(d);
  return d;
}

// "ddd.ddd" (printf %f) of a finite, non-negative value.
Decimal FromFixed(std::string_view text, bool negative) {
  Decimal d;
  d.negative = negative;
  size_t point = text.find('.');
  int integerDigits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
  for (char c : text) {
    if (c >= '0' && c <= '9') d.digits += c;
  }
  size_t leading = d.digits.find_first_not_of('0');
  if (leading == std::string::npos) return Decimal{negative, {}, 0};
  d.digits.erase(0, leading);
  // "0.05" collects "005" with one integer digit; removing two leading zeros gives "5" and scale
  // -1.
  d.scale = integerDigits - static_cast<int>(leading);
  TrimTrailingZeros(d);
  return d;
}

std::string Printf(const char* format, int precision, double value) {
  char buffer[512];  // %.99f of the largest double fits
  // snprintf returns the length the full text would need, so the precision must stay small enough
  // for the buffer; Classify admits at most two digits.
  int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Keeps `position` digits after the start of the digit string, half away from zero.
void RoundAwayFromZero(Decimal& d, int position) {
  // A negative position means the number starts to the right of the last place shown. A carry made
  // from position 0 still lands beyond that place, so it shows as zero.
  if (position < 0) position = 0;
  if (static_cast<size_t>(position) >= d.digits.size()) return;
  bool up = d.digits[static_cast<size_t>(position)] >= '5';
  d.digits.resize(static_cast<size_t>(position));
  if (up) {
    size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') --i;
    // All kept digits were nines, or none were kept, so the carry becomes a new first digit: 0.995
    // to two places goes from "99" to "1" with scale 1, which is 1.
    if (i == 0) {
      d.digits = "1";
      ++d.scale;
    } else {
      // The nines after the raised digit would become zeros and are cut off: "129" rounded up
      // becomes "13" with the same scale.
      ++d.digits[i - 1];
      d.digits.resize(i);
    }
  }
  TrimTrailingZeros(d);
}

// Positions outside the digits read as zero on both sides, which restores trimmed trailing zeros
// and supplies the zeros after the point in 0.05.
char DigitAt(const Decimal& d, int position) {
  return position >= 0 && static_cast<size_t>(position) < d.digits.size()
             ? d.digits[static_cast<size_t>(position)]
             : '0';
}

// The integer digits, at least `minimumDigits` of them, grouped by three when asked.
std::string IntegerPart(const Decimal& d, int minimumDigits, std::string_view groupSeparator) {
  std::string plain;
  // A scale of zero or less yields no digits, so with a minimum of 0 the value 0.5 shows as ".5".
  for (int i = 0; i < d.scale; ++i) plain += DigitAt(d, i);
  if (static_cast<int>(plain.size()) < minimumDigits) {
    plain.insert(0, static_cast<size_t>(minimumDigits) - plain.size(), '0');
  }
  if (groupSeparator.empty()) return plain;
  std::string grouped;
  for (size_t i = 0; i < plain.size(); ++i) {
    // Grouping follows padding, so the padding zeros are grouped too: 12 under "0,000" becomes
    // "0,012".
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += groupSeparator;
    grouped += plain[i];
  }
  return grouped;
}

std::string FractionPart(const Decimal& d, int minimumDigits, int maximumDigits) {
  std::string fraction;
  // A negative maximum yields an empty fraction; FormatGeneral relies on this for numbers such as
  // 1200.
  for (int i = 0; i < maximumDigits; ++i) fraction += DigitAt(d, d.scale + i);
  while (static_cast<int>(fraction.size()) > minimumDigits && fraction.back() == '0') {
    fraction.pop_back();
  }
  return fraction;
}

std::string Join(const Decimal& d, std::string integer, const std::string& fraction,
                 const FormatCulture& culture) {
  std::string out = d.negative ? std::string(culture.NegativeSign) : std::string();
  out += integer;
  if (!fraction.empty()) {
    out += culture.DecimalSeparator;
    out += fraction;
  }
  return out;
}

// "N<digits>": `d` already holds exactly the digits to show.
std::string FormatGrouped(const Decimal& d, int decimals, const FormatCulture& culture) {
  return Join(d, IntegerPart(d, 1, culture.GroupSeparator), FractionPart(d, decimals, decimals),
              culture);
}

// The plain text: fixed notation unless the number is too large or too small for it.
std::string FormatGeneral(const Decimal& d, int precision, const FormatCulture& culture) {
  int significant = static_cast<int>(d.digits.size());
  // Fixed notation reaches down to 0.0001 (scale -3); 0.00001 becomes "1E-05". For a double, 1E+15
  // has scale 16, above the precision of 15, and goes scientific, while a number with 16
  // significant integer digits stays fixed.
  if (d.digits.empty() || (d.scale <= std::max(significant, precision) && d.scale >= -3)) {
    return Join(d, IntegerPart(d, 1, {}), FractionPart(d, 0, significant - d.scale), culture);
  }
  std::string out = d.negative ? std::string(culture.NegativeSign) : std::string();
  out += d.digits[0];
  if (significant > 1) {
    out += culture.DecimalSeparator;
    out += d.digits.substr(1);
  }
  // The scale puts the point before the first digit, scientific notation after it, hence one less.
  int exponent = d.scale - 1;
  out += exponent < 0 ? "E-" : "E+";
  std::string exponentDigits = std::to_string(std::abs(exponent));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  return out + exponentDigits;
}

// The prefix and suffix are views into the format string, which must outlive the pattern.
struct CustomPattern {
  std::string_view prefix;
  std::string_view suffix;
  int integerMinimum = 0;
  int fractionMinimum = 0;
  int fractionMaximum = 0;
  bool grouped = false;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// Splits "[#,##0.0#]" into the prefix "[", the suffix "]", grouping, at least one integer digit
// and one to two fraction digits.
std::optional<CustomPattern> ParseCustom(std::string_view format) {
  CustomPattern p;
  size_t begin = format.find_first_of("0#.");
  size_t last = format.find_last_of("0#");
  if (begin == std::string_view::npos || last == std::string_view::npos || last < begin) {
    return std::nullopt;
  }
  p.prefix = format.substr(0, begin);
  p.suffix = format.substr(last + 1);
  // These characters have special meanings in .NET patterns, such as sections, percent and
  // escapes. They are refused rather than shown as plain text; this also refuses "0.", whose point
  // falls into the suffix.
  for (std::string_view literal : {p.prefix, p.suffix}) {
    if (literal.find_first_of(".,;%'\"\\") != std::string_view::npos) return std::nullopt;
  }

  std::string_view body = format.substr(begin, last + 1 - begin);
  size_t point = body.find('.');
  std::string_view integer = body.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);
  if (!integer.empty() && integer.back() == ',') return std::nullopt;  // scaling, not grouping
  bool zeroSeen = false;
  for (char c : integer) {
    if (c == ',') {
      p.grouped = true;
    } else if (IsPlaceholder(c)) {
      // From the first '0' on, '#' also demands a digit: "0##" pads to three digits.
      zeroSeen = zeroSeen || c == '0';
      if (zeroSeen) ++p.integerMinimum;
    } else {
      return std::nullopt;
    }
  }
  for (char c : fraction) {
    if (!IsPlaceholder(c)) return std::nullopt;
    ++p.fractionMaximum;
    // The last '0' sets the minimum, so the fraction "#0#" shows two to three digits.
    if (c == '0') p.fractionMinimum = p.fractionMaximum;
  }
  return p;
}

std::string FormatCustom(const Decimal& d, const CustomPattern& p, const FormatCulture& culture) {
  std::string integer = IntegerPart(d, p.integerMinimum, p.grouped ? culture.GroupSeparator : "");
  std::string fraction = FractionPart(d, p.fractionMinimum, p.fractionMaximum);
  // The body is joined without a sign so that the sign can go before the prefix: -5 under "(0)"
  // becomes "-(5)".
  std::string body = Join(Decimal{}, std::move(integer), fraction, culture);
  std::string out = d.negative ? std::string(culture.NegativeSign) : std::string();
  return out.append(p.prefix).append(body).append(p.suffix);
}

enum class Standard { General, Grouped, Custom, Unknown };

// A letter with up to two digits is a standard format; everything else is a custom pattern.
Standard Classify(std::string_view format, int& decimals) {
  // -1 means that no digit count was given; the callers then use 2 for "N".
  decimals = -1;
  if (format.empty()) return Standard::General;
  char letter = format[0];
  bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  std::string_view rest = format.substr(1);
  bool digitsOnly = rest.size() <= 2 && rest.find_first_not_of("0123456789") == std::string::npos;
  // "x0" has the shape of a standard format and ends as Unknown, while "x 0" is a custom pattern.
  if (!isLetter || !digitsOnly) return Standard::Custom;
  if (!rest.empty()) std::from_chars(rest.data(), rest.data() + rest.size(), decimals);
  if ((letter == 'G' || letter == 'g') && rest.empty()) return Standard::General;
  if (letter == 'N' || letter == 'n') return Standard::Grouped;
  return Standard::Unknown;
}

std::optional<std::string> FormatInteger(uint64_t magnitude, bool negative, std::string_view format,
                                         const FormatCulture& culture) {
  Decimal d = FromMagnitude(magnitude, negative);
  int decimals = 0;
  switch (Classify(format, decimals)) {
    case Standard::General:
      return Join(d, IntegerPart(d, 1, {}), {}, culture);
    case Standard::Grouped:
      return FormatGrouped(d, decimals < 0 ? 2 : decimals, culture);
    case Standard::Custom:
      if (auto pattern = ParseCustom(format)) return FormatCustom(d, *pattern, culture);
      return std::nullopt;
    case Standard::Unknown:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> FormatFloating(double value, bool single, std::string_view format,
                                          const FormatCulture& culture) {
  // These must be handled first, because the digit parsers accept finite values only.
  if (std::isnan(value)) return std::string(culture.NaNSymbol);
  if (std::isinf(value)) {
    return std::string(value > 0 ? culture.PositiveInfinitySymbol : culture.NegativeInfinitySymbol);
  }
  // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  int decimals = 0;
  switch (Classify(format, decimals)) {
    case Standard::General: {
      char buffer[64];
      auto result =
          single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(magnitude),
                                 std::chars_format::scientific)
                 : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific);
      Decimal d = FromScientific(std::string_view(buffer, result.ptr - buffer), negative);
      return FormatGeneral(d, single ? 7 : 15, culture);
    }
    case Standard::Grouped: {
      if (decimals < 0) decimals = 2;
      // printf rounds the exact binary value half to even, as the platform's standard formats do.
      Decimal d = FromFixed(Printf("%.*f", decimals, magnitude), negative);
      return FormatGrouped(d, decimals, culture);
    }
    case Standard::Custom: {
      auto pattern = ParseCustom(format);
      if (!pattern) return std::nullopt;
      // Rounding happens twice: first to 7 or 15 significant digits, then to the pattern's places.
      // The double 2.675 is slightly below that in binary, yet becomes 2.67500000000000 and then
      // 2.68 under "0.00", where "N2" gives 2.67.
      Decimal d = FromScientific(Printf("%.*e", single ? 6 : 14, magnitude), negative);
      RoundAwayFromZero(d, d.scale + pattern->fractionMaximum);
      return FormatCustom(d, *pattern, culture);
    }
    case Standard::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NumberFormat::Format(int64_t value, std::string_view format,
                                                const FormatCulture& culture) {
  // Negating in unsigned arithmetic is defined for the smallest int64_t as well, whose magnitude
  // 2^63 does not fit in int64_t.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return FormatInteger(magnitude, value < 0, format, culture);
}

std::optional<std::string> NumberFormat::Format(uint64_t value, std::string_view format,
                                                const FormatCulture& culture) {
  return FormatInteger(value, false, format, culture);
}

std::optional<std::string> NumberFormat::Format(double value, std::string_view format,
                                                const FormatCulture& culture) {
  return FormatFloating(value, false, format, culture);
}

std::optional<std::string> NumberFormat::Format(float value, std::string_view format,
                                                const FormatCulture& culture) {
  // Widening a float to double is exact; the flag carries the narrower precision along.
  return FormatFloating(value, true, format, culture);
}

}  // namespace engine::text
