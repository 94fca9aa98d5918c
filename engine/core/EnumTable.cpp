/*
 * Looks enumeration members up by number or by name over one vector sorted by number.
 */
#include "engine/core/EnumTable.h"

#include <algorithm>
#include <charconv>

namespace engine {

EnumTable::EnumTable(std::initializer_list<EnumEntry> entries) : entries_(entries) {
  // Stable, so of two names sharing a number the one declared first stays in front, and NameOf's
  // lower_bound lands on it.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const EnumEntry& a, const EnumEntry& b) { return a.value < b.value; });
}

std::string_view EnumTable::NameOf(int32_t value) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), value,
                             [](const EnumEntry& e, int32_t v) { return e.value < v; });
  return it != entries_.end() && it->value == value ? it->name : std::string_view{};
}

std::string EnumTable::ToString(int32_t value) const {
  std::string_view name = NameOf(value);
  return name.empty() ? std::to_string(value) : std::string(name);
}

bool EnumTable::Parse(std::string_view text, int32_t& out) const {
  for (const EnumEntry& e : entries_) {
    if (e.name == text) {
      out = e.value;
      return true;
    }
  }
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes no leading plus, so "+7" is read from the 7.
  if (*first == '+') ++first;
  int32_t number = 0;
  auto [end, error] = std::from_chars(first, last, number);
  // The whole text must be consumed: "12a" stops early and fails, as does a number beyond 32 bits.
  if (error != std::errc{} || end != last) return false;
  out = number;
  return true;
}

}  // namespace engine
