#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

struct FormatCulture;

// Number texts as the platform's format strings write them, for the formats the game uses:
//  - "" or "G": the plain number (shortest round-trip text for floats);
//  - "N" with 0 to 99 decimals: grouped, rounded half to even on the exact binary value;
//  - custom patterns of 0, #, "." and "," ("0.#", "#0", "0.00", "#,##0.0"), with literal text
//    before and after; they round half away from zero on 15 significant digits of a double
//    (7 of a float), as the platform does.
// Negative values keep their sign also when they round to zero ("-0.00"), like the platform.
// Empty when the format is not one of these.
class NumberFormat final {
 public:
  NumberFormat() = delete;

  static std::optional<std::string> Format(int64_t value, std::string_view format,
                                           const FormatCulture& culture);
  static std::optional<std::string> Format(uint64_t value, std::string_view format,
                                           const FormatCulture& culture);
  static std::optional<std::string> Format(double value, std::string_view format,
                                           const FormatCulture& culture);
  static std::optional<std::string> Format(float value, std::string_view format,
                                           const FormatCulture& culture);
};

}  // namespace engine::text
