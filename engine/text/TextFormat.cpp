/*
 * Turns a pattern and its arguments into text in one left-to-right scan. Format copies literal
 * characters and hands each opening brace to ParsePlaceholder; a parsed placeholder picks its
 * argument, whose AppendTo dispatches on the stored kind to NumberFormat, FormatDate or a plain
 * copy. Failure travels up as an empty optional or false, and Format then copies the placeholder's
 * own characters. Inserted values are not scanned again, so braces inside an argument stay plain
 * text.
 */
#include "engine/text/TextFormat.h"

#include <charconv>
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/text/FormatCulture.h"
#include "engine/text/NumberFormat.h"

namespace engine::text {

namespace {

// Pads with zeros on the left but never cuts: 5 at width 2 gives "05", 2024 at width 3 stays
// "2024".
void AppendPadded(std::string& out, int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Needs at < format.size(); the result is then at least 1, which keeps the loop in
// FormatCustomDate moving.
size_t RunLength(std::string_view format, size_t at) {
  size_t end = at;
  while (end < format.size() && format[end] == format[at]) ++end;
  return end - at;
}

// Custom date patterns; month and day names are not supported.
std::optional<std::string> FormatCustomDate(const engine::DateTime& date, std::string_view format,
                                            const FormatCulture& culture) {
  std::string out;
  // Each turn consumes one run of equal characters; the quote and backslash cases overwrite run
  // because they consume a different length.
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    size_t run = RunLength(format, i);
    switch (c) {
      case 'y':
        // One or two letters take the year within its century, so 2005 gives "5" for "y" and "05"
        // for "yy"; longer runs write the full year.
        if (run <= 2) {
          AppendPadded(out, date.Year() % 100, run);
        } else {
          AppendPadded(out, date.Year(), run);
        }
        break;
      case 'M':
        // Three or more letters would ask for a name, so the whole date fails instead of printing
        // a number.
        if (run > 2) return std::nullopt;
        AppendPadded(out, date.Month(), run);
        break;
      case 'd':
        if (run > 2) return std::nullopt;
        AppendPadded(out, date.Day(), run);
        break;
      case 'H':
        AppendPadded(out, date.Hour(), std::min<size_t>(run, 2));
        break;
      case 'h':
        // On the 12-hour clock both 0 and 12 read as 12, while 15 becomes 3.
        AppendPadded(out, date.Hour() % 12 == 0 ? 12 : date.Hour() % 12, std::min<size_t>(run, 2));
        break;
      case 'm':
        AppendPadded(out, date.Minute(), std::min<size_t>(run, 2));
        break;
      case 's':
        AppendPadded(out, date.Second(), std::min<size_t>(run, 2));
        break;
      case 'f': {
        if (run > 7) return std::nullopt;
        // A second has 10,000,000 ticks, hence seven digits at most. Dividing drops digits without
        // rounding: 0500000 with "fff" loses four digits, leaving 50, which is padded to "050".
        int64_t fraction = date.Ticks() % 10'000'000;
        for (size_t k = run; k < 7; ++k) fraction /= 10;
        AppendPadded(out, fraction, run);
        break;
      }
      case 't': {
        std::string_view designator =
            date.Hour() < 12 ? culture.AMDesignator : culture.PMDesignator;
        out += run == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case '\'':
      case '"': {
        size_t close = format.find(c, i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        out += format.substr(i + 1, close - i - 1);
        // Covers the text and both quote marks, so 'at' advances by 4. Only the same kind of mark
        // closes, which lets one kind appear inside the other.
        run = close - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= format.size()) return std::nullopt;
        out += format[i + 1];
        run = 2;
        break;
      default:
        // "/" and ":" are the culture's separators, which are these for every known culture.
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::optional<std::string> FormatDate(const engine::DateTime& date, std::string_view format,
                                      const FormatCulture& culture) {
  std::string pattern;
  if (format.empty() || format == "G") {
    pattern.append(culture.ShortDatePattern).append(" ").append(culture.LongTimePattern);
  } else if (format == "d") {
    pattern = culture.ShortDatePattern;
  } else if (format == "T") {
    pattern = culture.LongTimePattern;
  } else if (format.size() == 1) {
    // A lone letter is never read as a custom pattern: "M" fails here, though "MM" gives the
    // month.
    return std::nullopt;  // another standard format
  } else {
    pattern = format;
  }
  return FormatCustomDate(date, pattern, culture);
}

// Counts the bytes that are not UTF-8 continuations (10xxxxxx), so a two-byte accented letter
// takes one column of alignment.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// The format is a view into the pattern, so it must not outlive the pattern's characters.
struct Placeholder {
  size_t index = 0;
  int alignment = 0;
  std::string_view format;
  size_t end = 0;  // one past the closing brace
};

// Parses "{index[,alignment][:format]}" starting at the opening brace.
std::optional<Placeholder> ParsePlaceholder(std::string_view pattern, size_t open) {
  Placeholder p;
  size_t i = open + 1;
  auto skipSpaces = [&] {
    while (i < pattern.size() && pattern[i] == ' ') ++i;
  };
  // Moves i only on success. std::from_chars accepts a minus sign for the signed alignment but
  // skips no leading spaces, hence the skipSpaces calls around it.
  auto number = [&](auto& value) {
    auto [end, error] = std::from_chars(pattern.data() + i, pattern.data() + pattern.size(), value);
    if (error != std::errc{}) return false;
    i = static_cast<size_t>(end - pattern.data());
    return true;
  };
  // The index must follow the brace directly: "{ 0}" is not a placeholder, while "{0 , -5 }" is.
  if (i >= pattern.size() || pattern[i] < '0' || pattern[i] > '9' || !number(p.index)) {
    return std::nullopt;
  }
  skipSpaces();
  if (i < pattern.size() && pattern[i] == ',') {
    ++i;
    skipSpaces();
    // The platform's own limit; it also keeps a broken text from asking for gigabytes.
    if (!number(p.alignment) || p.alignment > 1'000'000 || p.alignment < -1'000'000) {
      return std::nullopt;
    }
    skipSpaces();
  }
  if (i < pattern.size() && pattern[i] == ':') {
    // The first closing brace ends the format, so a format cannot contain one; in "{0:0.0}}" the
    // second brace is left for the caller.
    size_t close = pattern.find('}', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    p.format = pattern.substr(i + 1, close - i - 1);
    i = close;
  }
  if (i >= pattern.size() || pattern[i] != '}') return std::nullopt;
  // For "{0,-5:N2}" at position 0 this gives index 0, alignment -5, format "N2" and end 9.
  p.end = i + 1;
  return p;
}

}  // namespace

// kind_ tells which union member the constructor set, so only that one may be read. Bool, Char and
// Text ignore the format. On false, out is left untouched, which Format relies on.
bool FormatArg::AppendTo(std::string& out, std::string_view format,
                         const FormatCulture& culture) const {
  std::optional<std::string> text;
  switch (kind_) {
    case Kind::Signed:
      text = NumberFormat::Format(signed_, format, culture);
      break;
    case Kind::Unsigned:
      text = NumberFormat::Format(unsigned_, format, culture);
      break;
    case Kind::Single:
      text = NumberFormat::Format(single_, format, culture);
      break;
    case Kind::Double:
      text = NumberFormat::Format(double_, format, culture);
      break;
    case Kind::Bool:
      text = bool_ ? "True" : "False";
      break;
    case Kind::Char:
      text = std::string(1, char_);
      break;
    case Kind::Text:
      text = std::string(text_);
      break;
    case Kind::Date:
      text = FormatDate(*date_, format, culture);
      break;
  }
  if (!text) return false;
  out += *text;
  return true;
}

std::string TextFormat::Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
  return Format(FormatCulture::Invariant(), pattern, args);
}

std::string TextFormat::Format(const FormatCulture& culture, std::string_view pattern,
                               std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and not as an
    // argument.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    std::optional<Placeholder> p;
    if (c == '{') p = ParsePlaceholder(pattern, i);
    // Only the one character is copied, so a valid placeholder later in the text is still found
    // after a broken one.
    if (!p) {
      out += c;
      ++i;
      continue;
    }
    std::string value;
    // The index test must come first, since it guards the access to args. The fallback copies the
    // placeholder as written, without applying its alignment.
    if (p->index >= args.size() || !args.begin()[p->index].AppendTo(value, p->format, culture)) {
      value = pattern.substr(i, p->end - i);
    } else {
      // Negating cannot overflow because ParsePlaceholder bounds the alignment. With 42, "{0,5}"
      // puts three spaces before it and "{0,-5}" three after; a longer value is not cut.
      size_t width = static_cast<size_t>(p->alignment < 0 ? -p->alignment : p->alignment);
      size_t length = CodePoints(value);
      if (length < width) {
        value.insert(p->alignment < 0 ? value.size() : 0, width - length, ' ');
      }
    }
    out += value;
    i = p->end;
  }
  return out;
}

}  // namespace engine::text
