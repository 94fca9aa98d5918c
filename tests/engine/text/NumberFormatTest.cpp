#include "engine/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/text/FormatCulture.h"

namespace engine::text {
namespace {

struct FloatCase {
  float value;
  const char* format;
  const char* culture;
  const char* text;
};

const FloatCase kFloatCases[] = {
    {1234.5f, "N2", "en-US", "1,234.50"},
    {1234.5f, "N2", "pt-BR", "1.234,50"},
    {-1234.5f, "N2", "pt-BR", "-1.234,50"},
    {0.0f, "N2", "en-US", "0.00"},
    {999.999f, "N2", "en-US", "1,000.00"},
    // Ties on the exact binary value go to the even digit.
    {0.125f, "N2", "en-US", "0.12"},
    {0.375f, "N2", "en-US", "0.38"},
    {1234567.875f, "N2", "en-US", "1,234,567.88"},
    {2.5f, "N0", "en-US", "2"},
    {3.5f, "N0", "en-US", "4"},
    // Not a tie once the float is exact: 2.675f is just below.
    {2.675f, "N2", "en-US", "2.67"},
    {-0.001f, "N2", "en-US", "-0.00"},
    {1.5f, "N", "pt-BR", "1,50"},
    {0.1f, "", "en-US", "0.1"},
    {16777216.0f, "", "en-US", "16777216"},
    {1e8f, "", "en-US", "1E+08"},
    {1.25f, "0.#", "en-US", "1.3"},
    {1.0f, "0.#", "en-US", "1"},
    {-0.04f, "0.#", "en-US", "-0"},
    {12.5f, "0.00", "pt-BR", "12,50"},
    {1234.5f, "#,##0.0", "pt-BR", "1.234,5"},
};

TEST(NumberFormat, FormatsFloatsPerCulture) {
  for (const FloatCase& c : kFloatCases) {
    auto text = NumberFormat::Format(c.value, c.format, FormatCulture::Find(c.culture));
    ASSERT_TRUE(text) << c.value << " " << c.format;
    EXPECT_EQ(*text, c.text) << c.value << " " << c.format << " " << c.culture;
  }
}

struct DoubleCase {
  double value;
  const char* format;
  const char* text;
};

const DoubleCase kDoubleCases[] = {
    // Custom patterns round half away from zero on 15 significant digits: 2.675 is stored just
    // below 2.675 and still shows 2.68, while the standard format rounds the exact value.
    {2.675, "0.00", "2.68"},
    {2.675, "N2", "2.67"},
    {0.25, "0.#", "0.3"},
    {0.25, "N1", "0.2"},
    {999.999, "0.#", "1000"},
    {1e15, "", "1E+15"},
    {123456789012345.0, "", "123456789012345"},
    {0.0001, "", "0.0001"},
    {0.00001, "", "1E-05"},
    {-1.5e-7, "", "-1.5E-07"},
    {-0.0, "", "-0"},
    {1e20, "N0", "100,000,000,000,000,000,000"},
    {std::numeric_limits<double>::quiet_NaN(), "N2", "NaN"},
    {std::numeric_limits<double>::infinity(), "N2", "Infinity"},
    {-std::numeric_limits<double>::infinity(), "0.#", "-Infinity"},
};

TEST(NumberFormat, FormatsDoublesInTheInvariantCulture) {
  for (const DoubleCase& c : kDoubleCases) {
    auto text = NumberFormat::Format(c.value, c.format, FormatCulture::Invariant());
    ASSERT_TRUE(text) << c.value << " " << c.format;
    EXPECT_EQ(*text, c.text) << c.value << " " << c.format;
  }
}

struct IntegerCase {
  int64_t value;
  const char* format;
  const char* text;
};

const IntegerCase kIntegerCases[] = {
    {0, "N0", "0"},
    {999, "N0", "999"},
    {1000, "N0", "1,000"},
    {-1234567, "N0", "-1,234,567"},
    {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
    {5, "N2", "5.00"},
    {0, "#0", "0"},
    {-5, "#0", "-5"},
    {0, "#", ""},
    {7, "00", "07"},
    {5, "0.00", "5.00"},
    {42, "", "42"},
};

TEST(NumberFormat, FormatsIntegers) {
  for (const IntegerCase& c : kIntegerCases) {
    auto text = NumberFormat::Format(c.value, c.format, FormatCulture::Find("en-US"));
    ASSERT_TRUE(text) << c.value << " " << c.format;
    EXPECT_EQ(*text, c.text) << c.value << " " << c.format;
  }
  EXPECT_EQ(
      NumberFormat::Format(std::numeric_limits<uint64_t>::max(), "N0", FormatCulture::Invariant()),
      "18,446,744,073,709,551,615");
}

TEST(NumberFormat, UnknownCultureFallsBackToInvariantAndNamesIgnoreCase) {
  EXPECT_EQ(NumberFormat::Format(1234.5f, "N2", FormatCulture::Find("xx-XX")), "1,234.50");
  EXPECT_EQ(NumberFormat::Format(1234.5f, "N2", FormatCulture::Find("pt-br")), "1.234,50");
}

TEST(NumberFormat, RefusesFormatsItDoesNotKnow) {
  for (const char* format : {"X", "C2", "P", "0.00;(0.00)", "0%", "0.00,", "0E+0", "N123"}) {
    EXPECT_FALSE(NumberFormat::Format(1.5, format, FormatCulture::Invariant())) << format;
  }
}

}  // namespace
}  // namespace engine::text
