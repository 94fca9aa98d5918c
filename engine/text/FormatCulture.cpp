/*
 * Looks up number and date symbols by culture name in a constant table, so the returned references
 * stay valid for the whole run and need no locking.
 */
#include "engine/text/FormatCulture.h"

namespace engine::text {

namespace {

// Folds only A to Z, independent of the process locale: "PT-br" finds "pt-BR".
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

constexpr FormatCulture kInvariant{"",          ",",          ".",        "-",  "NaN", "Infinity",
                                   "-Infinity", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"};

// Initialisers are positional and must follow the field order of FormatCulture.
constexpr FormatCulture kKnown[] = {
    {"en-US", ",", ".", "-", "NaN", "∞", "-∞", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
    {"pt-BR", ".", ",", "-", "NaN", "∞", "-∞", "dd/MM/yyyy", "HH:mm:ss", "", ""},
};

}  // namespace

const FormatCulture& FormatCulture::Invariant() { return kInvariant; }

const FormatCulture& FormatCulture::Find(std::string_view name) {
  for (const FormatCulture& culture : kKnown) {
    if (SameNameIgnoringCase(culture.Name, name)) return culture;
  }
  return kInvariant;
}

}  // namespace engine::text
