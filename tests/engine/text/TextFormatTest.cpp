#include "engine/text/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/text/FormatCulture.h"

namespace engine::text {
namespace {

TEST(TextFormat, ReplacesPlaceholdersByIndexWithTheirFormats) {
  EXPECT_EQ(TextFormat::Format("{1} hits {0} for {2:N0}", {"Rat", "Ann", 12345}),
            "Ann hits Rat for 12,345");
  EXPECT_EQ(TextFormat::Format("{0}{0}", {7}), "77");
  EXPECT_EQ(TextFormat::Format("{0:0.00} / {1:#0}", {1.005f, int64_t{-3}}), "1.01 / -3");
  EXPECT_EQ(TextFormat::Format("[{0,5}][{0,-5}]", {42}), "[   42][42   ]");
  EXPECT_EQ(TextFormat::Format("{0} {1} {2}", {true, 'x', std::string("é")}), "True x é");
  EXPECT_EQ(TextFormat::Format(FormatCulture::Find("pt-BR"), "{0:N2}", {1234.5}), "1.234,50");
}

TEST(TextFormat, KeepsBracesThatAreEscapedOrStray) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"{{0}}", "{0}"}, {"{{{0}}}", "{a}"}, {"a } b", "a } b"}, {"{", "{"},
      {"{0", "{0"},     {"{x}", "{x}"},     {"{ 0}", "{ 0}"},   {"{0:N2", "{0:N2"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFormat::Format(c.pattern, {"a"}), c.text) << c.pattern;
}

TEST(TextFormat, LeavesPlaceholdersItCannotFillAsWritten) {
  EXPECT_EQ(TextFormat::Format("{0} and {1:N0} and {9}", {"one"}), "one and {1:N0} and {9}");
  EXPECT_EQ(TextFormat::Format("{0:X}", {255}), "{0:X}");
  EXPECT_EQ(TextFormat::Format("{0,99999999}", {1}), "{0,99999999}");
  EXPECT_EQ(TextFormat::Format("no placeholders"), "no placeholders");
}

TEST(TextFormat, FormatsDates) {
  engine::DateTime date(2025, 8, 1, 15, 4, 5, 67);
  EXPECT_EQ(TextFormat::Format("{0:yyyy/MM/dd HH:mm:ss}", {date}), "2025/08/01 15:04:05");
  EXPECT_EQ(TextFormat::Format("{0:d/M/yy h:m:s tt fff}", {date}), "1/8/25 3:4:5 PM 067");
  EXPECT_EQ(TextFormat::Format("{0:'Day' dd}", {date}), "Day 01");
  EXPECT_EQ(TextFormat::Format("{0}", {date}), "08/01/2025 15:04:05");
  EXPECT_EQ(TextFormat::Format(FormatCulture::Find("pt-BR"), "{0}", {date}), "01/08/2025 15:04:05");
  EXPECT_EQ(TextFormat::Format(FormatCulture::Find("en-US"), "{0}", {date}), "8/1/2025 3:04:05 PM");
  EXPECT_EQ(TextFormat::Format("{0:MMMM}", {date}), "{0:MMMM}");
}

}  // namespace
}  // namespace engine::text
