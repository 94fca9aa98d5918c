#include "engine/text/Utf8Case.h"

#include <gtest/gtest.h>

namespace engine::text {
namespace {

struct CasePair {
  const char* lower;
  const char* upper;
};

// Words of the language packs and of names players pick; each letter changes its byte length
// never, but a byte-wise mapping would break every one of them.
constexpr CasePair kWords[] = {
    {"ação", "AÇÃO"},
    {"coração", "CORAÇÃO"},
    {"você está aí", "VOCÊ ESTÁ AÍ"},
    {"órfão à noite", "ÓRFÃO À NOITE"},
    {"über straße", "ÜBER STRAßE"},  // ß has no one-letter capital: it stays
    {"łódź", "ŁÓDŹ"},
    {"ÿ", "Ÿ"},
    {"άλφα ωμέγα", "ΆΛΦΑ ΩΜΈΓΑ"},
    {"привет мир", "ПРИВЕТ МИР"},
    {"ёж", "ЁЖ"},
    {"12 × 3 ÷ 4", "12 × 3 ÷ 4"},
};

TEST(Utf8Case, MapsAccentedWordsBothWays) {
  for (auto [lower, upper] : kWords) {
    EXPECT_EQ(ToUpper(lower), upper) << lower;
    EXPECT_EQ(ToLower(upper), std::string(lower)) << upper;
  }
}

TEST(Utf8Case, KeepsBytesThatAreNotUtf8) {
  struct Case {
    std::string in, upper;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       "A\xFF"
       "B"},             // a byte no sequence starts with
      {"\xC3", "\xC3"},  // cut short
      {"\xC3"
       "a",
       "\xC3"
       "A"},                     // lead byte without its continuation
      {"\xE2\x82", "\xE2\x82"},  // a three-byte sequence cut short
      {"\xC0\xAF", "\xC0\xAF"},  // overlong
  };
  for (const auto& c : cases) EXPECT_EQ(ToUpper(c.in), c.upper);
}

TEST(Utf8Case, UpperFirstTouchesOnlyTheFirstLetter) {
  EXPECT_EQ(ToUpperFirst("élan VITAL"), "Élan VITAL");
  EXPECT_EQ(ToUpperFirst(""), "");
  EXPECT_EQ(CodePointCount("ação"), 4u);
  EXPECT_EQ(CodePointCount("a\xFF"), 2u);
}

TEST(Utf8Case, SpecialLettersOfLatinExtendedA) {
  EXPECT_EQ(ToLower(U'\u0130'), U'i');  // İ
  EXPECT_EQ(ToUpper(U'\u0131'), U'I');  // ı
  EXPECT_EQ(ToUpper(U'\u017F'), U'S');  // long s
  EXPECT_EQ(ToLower(U'\u0178'), U'\u00FF');
  EXPECT_EQ(ToUpper(U'\u00B5'), U'\u039C');  // micro sign
  EXPECT_EQ(ToUpper(U'\u0138'), U'\u0138');  // kra has no capital
}

}  // namespace
}  // namespace engine::text
