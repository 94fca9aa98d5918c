#pragma once
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct EnumEntry {
  int32_t value;
  std::string_view name;
};

// Names of one enumeration's members, sorted by number. Only for the .cpp files that define an
// enumeration's text functions: it keeps the tables out of the widely included headers.
class EnumTable {
 public:
  constexpr explicit EnumTable(std::span<const EnumEntry> entries) : entries_(entries) {}

  constexpr std::string_view NameOf(int32_t value) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), value,
                               [](const EnumEntry& e, int32_t v) { return e.value < v; });
    return it != entries_.end() && it->value == value ? it->name : std::string_view{};
  }

  std::string ToString(int32_t value) const {
    std::string_view name = NameOf(value);
    return name.empty() ? std::to_string(value) : std::string(name);
  }

  // Accepts a member name or any decimal 32-bit number, since unknown numbers print as numbers.
  bool Parse(std::string_view text, int32_t& out) const {
    for (const EnumEntry& e : entries_) {
      if (e.name == text) {
        out = e.value;
        return true;
      }
    }
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    int32_t number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || end != last) return false;
    out = number;
    return true;
  }

 private:
  std::span<const EnumEntry> entries_;
};

}  // namespace game
