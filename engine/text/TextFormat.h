#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class DateTime;
}

namespace engine::text {

struct FormatCulture;

// One argument of TextFormat::Format. It refers to the caller's value, which lives until the end
// of the full expression that formats it.
class FormatArg {
 public:
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
      FormatArg(T value) {  // NOLINT: implicit, so that call sites read like the platform's
    if constexpr (std::signed_integral<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}                      // NOLINT
  FormatArg(char value) : kind_(Kind::Char), char_(value) {}                      // NOLINT
  FormatArg(float value) : kind_(Kind::Single), single_(value) {}                 // NOLINT
  FormatArg(double value) : kind_(Kind::Double), double_(value) {}                // NOLINT
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}  // NOLINT
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}          // NOLINT
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}        // NOLINT
  FormatArg(const engine::DateTime& value) : kind_(Kind::Date), date_(&value) {}  // NOLINT

  // False when the format does not apply to this kind of value.
  bool AppendTo(std::string& out, std::string_view format, const FormatCulture& culture) const;

 private:
  enum class Kind { Signed, Unsigned, Bool, Char, Single, Double, Text, Date };
  Kind kind_;
  union {
    int64_t signed_;
    uint64_t unsigned_;
    bool bool_;
    char char_;
    float single_;
    double double_;
    const engine::DateTime* date_;
  };
  std::string_view text_;
};

// Composite formatting in the platform's style: "{index[,alignment][:format]}" with "{{" and
// "}}" for braces. Numbers take the formats of NumberFormat; dates the custom date patterns
// ("yyyy/MM/dd HH:mm:ss") and "d", "T", "G". Translated texts feed this, so it never throws:
// a placeholder whose argument is missing or whose format it does not know stays in the text
// as written, and a stray brace is copied.
class TextFormat final {
 public:
  TextFormat() = delete;

  // Invariant culture.
  static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args = {});
  static std::string Format(const FormatCulture& culture, std::string_view pattern,
                            std::initializer_list<FormatArg> args = {});
};

}  // namespace engine::text
