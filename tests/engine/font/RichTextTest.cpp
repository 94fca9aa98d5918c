/*
 * Checks how marked-up text is parsed into styled runs, mostly by tables of input and expected
 * result. Describe writes the runs as one readable string, with Utf8 and Hex spelling out
 * characters and colours, and ExpectParses compares that string with the table. A style is shown
 * only where it differs from the base, so plain text describes as itself. The last test covers
 * upper-casing of single characters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/font/RichText.h"
#include "engine/font/Utf8.h"

namespace engine::font {
namespace {

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Enough for the longest form, "{U+10FFFF}", with its terminator.
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "{U+%04X}", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

std::string Hex(const Color& c) {
  char buffer[16];
  // Rounds to the nearest byte, so a channel that came from hex 80, or 128/255, prints as 80
  // again.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                byte(c.a));
  return buffer;
}

// Runs as "text" or "text[colour size b]" where the style differs from the base.
std::string Describe(const std::vector<TextRun>& runs, const TextStyle& base) {
  std::string out;
  for (const auto& run : runs) {
    if (!out.empty()) out += '|';
    out += Utf8(run.text);
    std::string style;
    if (!(run.style.color == base.color)) style += Hex(run.style.color);
    // The parts are joined by single spaces in a fixed order, so red, size 30 and bold together
    // give "[ff0000ff 30 b]".
    if (run.style.size != base.size)
      style += (style.empty() ? "" : " ") + std::to_string(run.style.size);
    if (run.style.bold != base.bold) style += style.empty() ? "b" : " b";
    if (!style.empty()) out += "[" + style + "]";
  }
  return out;
}

struct ParseCase {
  const char* input;
  const char* runs;
};

// White is the base colour, so the WHITE case shows no style at all. A tag left open holds to the
// end of the text.
constexpr ParseCase kTags[] = {
    {"plain", "plain"},
    {"<b>bold</b> not", "bold[b]| not"},
    {"<color=red>r</color>", "r[ff0000ff]"},
    {"<color=green>g</color><color=orange>o</color><color=yellow>y</color>",
     "g[008000ff]|o[ffa500ff]|y[ffff00ff]"},
    {"<color=WHITE>w</color><color=black>k</color>", "w|k[000000ff]"},
    {"<color=#11AAff>x</color>", "x[11aaffff]"},
    {"<color=#11aaff80>x</color>", "x[11aaff80]"},
    {"<color=\"red\">q</color>", "q[ff0000ff]"},
    {"<size=30>big</size>small", "big[30]|small"},
    {"<SIZE=20>s</Size>", "s[20]"},
    {"<b>open to the end", "open to the end[b]"},
    {"", ""},
};

// What is not a valid tag comes out as typed. In "<<b>x" only the first bracket is text and the
// tag after it still works; a closing tag with nothing of its kind open is text in the style
// around it.
constexpr ParseCase kMalformed[] = {
    {"<i>no</i>", "<i>no</i>"},
    {"<color=nocolour>x</color>", "<color=nocolour>x</color>"},
    {"<color=#12345>x", "<color=#12345>x"},
    {"<color=#1234567>x", "<color=#1234567>x"},
    {"<color=#GG0000>x", "<color=#GG0000>x"},
    {"<color=>x", "<color=>x"},
    {"<size=0>x", "<size=0>x"},
    {"<size=257>x", "<size=257>x"},
    {"<size=-4>x", "<size=-4>x"},
    {"<size=1.5>x", "<size=1.5>x"},
    {"<size=abc>x", "<size=abc>x"},
    {"a < b > c", "a < b > c"},
    {"<b", "<b"},
    {"<<b>x", "<|x[b]"},
    {"</b>x", "</b>x"},
    {"x</color>", "x</color>"},
    {"<>", "<>"},
    {"<color=red", "<color=red"},
    {"<b >x", "<b >x"},
    {"<color=red>a</size>", "a</size>[ff0000ff]"},
};

// Runs of equal style are joined: in the last case the inner closing tag leaves one bold open, so
// x and y form a single run.
constexpr ParseCase kNesting[] = {
    {"<b><color=red>both</color>bold</b>", "both[ff0000ff b]|bold[b]"},
    {"<color=red>r<color=blue>b</color>r</color>", "r[ff0000ff]|b[0000ffff]|r[ff0000ff]"},
    {"<size=20>a<size=30>b</size>a</size>", "a[20]|b[30]|a[20]"},
    // Badly nested: each closing tag ends the latest tag of its own kind.
    {"<b><color=red>x</b>y</color>z", "x[ff0000ff b]|y[ff0000ff]|z"},
    {"<b><b>x</b>y</b>z", "xy[b]|z"},
};

// A carriage return is dropped wherever it stands, and only the newline breaks the line.
constexpr ParseCase kLineBreaks[] = {
    {"a\nb", "a\nb"},           {"a\r\nb", "a\nb"},         {"a\rb", "ab"},
    {"a\n\r\n\nb", "a\n\n\nb"}, {"<b>a\nb</b>", "a\nb[b]"}, {"end\r", "end"},
};

// A sequence cut short gives one replacement character for all its bytes, while overlong forms,
// surrogates and values past the limit give one for each byte. Some literals are split because a
// hex escape swallows every hex digit after it: "\xFFb" would be a single escape.
constexpr ParseCase kUtf8[] = {
    {"a\xFF"
     "b",
     "a{U+FFFD}b"},
    {"\xC3\xA7\xC3\xA3", "{U+00E7}{U+00E3}"},
    {"\xE2\x82", "{U+FFFD}"},                                  // truncated at the end
    {"\xE2\x82x", "{U+FFFD}x"},                                // truncated before a character
    {"\xC0\xAF", "{U+FFFD}{U+FFFD}"},                          // overlong
    {"\xED\xA0\x80", "{U+FFFD}{U+FFFD}{U+FFFD}"},              // a surrogate
    {"\xF4\x90\x80\x80", "{U+FFFD}{U+FFFD}{U+FFFD}{U+FFFD}"},  // past U+10FFFF
    {"\x80\x80", "{U+FFFD}{U+FFFD}"},                          // stray continuations
    {"\xF0\x9F\x98\x80", "{U+1F600}"},
    {"<color=red>\xFF</color>", "{U+FFFD}[ff0000ff]"},
    {"<color=r\xFF"
     "d>x",
     "<color=r{U+FFFD}d>x"},
};

// Takes a count because the tables arrive as plain pointers. The case number and input are printed
// on a mismatch, since all cases share one check.
void ExpectParses(const char* table, const ParseCase* cases, size_t count) {
  const TextStyle base;
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(Describe(RichText::Parse(cases[i].input, base), base), cases[i].runs)
        << table << " case " << i << ": " << cases[i].input;
}

TEST(RichText, AppliesTheTagsItKnows) { ExpectParses("tags", kTags, std::size(kTags)); }
TEST(RichText, ShowsUnknownAndMalformedTagsAsText) {
  ExpectParses("malformed", kMalformed, std::size(kMalformed));
}
TEST(RichText, NestsTagsAndEndsEachAtItsOwnKind) {
  ExpectParses("nesting", kNesting, std::size(kNesting));
}
TEST(RichText, BreaksLinesAtNewlineAndCarriageReturnNewline) {
  ExpectParses("line breaks", kLineBreaks, std::size(kLineBreaks));
}
TEST(RichText, ShowsBadBytesAsReplacementCharacters) {
  ExpectParses("utf-8", kUtf8, std::size(kUtf8));
}

TEST(RichText, ShowsTagsPastTheNestingLimitAsText) {
  std::string text;
  // Two more than the limit, so exactly the last two tags remain as text in front of the x.
  for (int i = 0; i < RichText::kMaxDepth + 2; ++i) text += "<b>";
  text += "x";
  const TextStyle base;
  auto runs = RichText::Parse(text, base);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].style.bold);
  EXPECT_EQ(Utf8(runs[0].text), "<b><b>x");

  // Deep input from a player costs no more than its length.
  std::string deep(200000, '<');
  // None of the brackets ever closes, so each one must come out as a character in a single run.
  EXPECT_EQ(RichText::Parse(deep, base)[0].text.size(), deep.size());
}

TEST(RichText, PlainTextKeepsTagsButBreaksLines) {
  const TextStyle base;
  EXPECT_EQ(Describe(RichText::Plain("<b>x</b>\r\ny\xFF", base), base), "<b>x</b>\ny{U+FFFD}");
}

TEST(Utf8, UpperCasesLatinGreekAndCyrillicLetters) {
  struct Case {
    char32_t lower, upper;
  };
  // Includes the irregular ones: U+00FF maps out of its block to U+0178, U+00F7 is a sign among
  // letters and stays, and U+00DF has no single capital here. In U+0101 the odd code is the small
  // letter, in U+013A the even one. Final sigma, U+03C2, shares its capital with the ordinary
  // sigma.
  constexpr Case kCases[] = {{U'a', U'A'},           {U'z', U'Z'},           {U'A', U'A'},
                             {U'1', U'1'},           {U'\u00e7', U'\u00c7'}, {U'\u00e3', U'\u00c3'},
                             {U'\u00ff', U'\u0178'}, {U'\u00f7', U'\u00f7'}, {U'\u00df', U'\u00df'},
                             {U'\u0101', U'\u0100'}, {U'\u013a', U'\u0139'}, {U'\u017e', U'\u017d'},
                             {U'\u0131', U'I'},      {U'\u03b1', U'\u0391'}, {U'\u03c2', U'\u03a3'},
                             {U'\u03ac', U'\u0386'}, {U'\u0430', U'\u0410'}, {U'\u0451', U'\u0401'},
                             {0xFFFD, 0xFFFD}};
  for (auto [lower, upper] : kCases)
    EXPECT_EQ(static_cast<uint32_t>(ToUpper(lower)), static_cast<uint32_t>(upper))
        << static_cast<uint32_t>(lower);
}

}  // namespace
}  // namespace engine::font
