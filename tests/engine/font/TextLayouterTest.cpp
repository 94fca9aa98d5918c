/*
 * Lays out short strings with real fonts and checks the quads, sizes and line counts that come
 * back, then checks the font set and glyph atlas underneath. Expected sizes come from the atlas's
 * line skip or from measuring another string, so the checks follow the font instead of fixed glyph
 * widths. The layout tests share one font set, while the tests that count atlases or fill them
 * build their own, so that what other tests loaded can't change their result.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/font/FontError.h"
#include "engine/font/FontSet.h"
#include "engine/font/TextLayouter.h"
#include "tests/engine/font/TestFonts.h"

namespace engine::font {
namespace {

using testing::Fonts;

// Starts inside out, so the first quad sets all four sides. A layout without quads leaves it
// inverted, with left at 1e9 and right at -1e9.
struct Extent {
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

Extent InkOf(const TextLayout& layout) {
  Extent e;
  for (const auto& q : layout.quads) {
    e.left = std::min(e.left, q.destination.x);
    e.right = std::max(e.right, q.destination.x + q.destination.width);
    e.top = std::min(e.top, q.destination.y);
    e.bottom = std::max(e.bottom, q.destination.y + q.destination.height);
  }
  return e;
}

// Distinct line tops: glyphs of one line share the line's box, so their tops cluster.
int InkLines(const TextLayout& layout, float lineHeight) {
  std::vector<float> baselines;
  for (const auto& q : layout.quads) baselines.push_back(q.destination.y + q.destination.height);
  std::sort(baselines.begin(), baselines.end());
  int lines = 0;
  float last = -1e9f;
  // A bottom edge more than half a line below the last counted one starts a new line, which
  // absorbs letters that reach below the baseline. With a line height of 16, the bottoms 12, 15
  // and 28 give 2 lines: 15 is only 3 past 12, but 28 is 16 past it.
  for (float b : baselines)
    if (b - last > lineHeight / 2) {
      ++lines;
      last = b;
    }
  return lines;
}

class TextLayouterTest : public ::testing::Test {
 protected:
  TextLayouter layouter{Fonts()};
  TextSettings settings;
  // Reads the line skip from the same shared font set the layouter uses, so expected heights
  // follow the loaded face.
  float LineHeight(int size = 14) {
    return static_cast<float>(Fonts().Atlas(false, size).atlas->LineSkip());
  }
};

TEST_F(TextLayouterTest, MeasuresLinesAndTheWidestLine) {
  struct Case {
    const char* text;
    int lines;
  };
  // Empty text has no line at all, but a newline at the end opens one more: "a\n" counts 2 and
  // "\n\n" counts 3. A "\r\n" pair is a single break.
  constexpr Case kCases[] = {{"", 0},     {"a", 1},           {"a\nb", 2},       {"a\n", 2},
                             {"\n\n", 3}, {"a\r\nb\r\nc", 3}, {"<b>a</b>\nb", 2}};
  for (auto [text, lines] : kCases) {
    TextLayout layout = layouter.Layout(text, settings);
    EXPECT_EQ(layout.lineCount, lines) << text;
    EXPECT_FLOAT_EQ(layout.height, LineHeight() * static_cast<float>(lines)) << text;
  }
  float one = layouter.Measure("abc", settings).x;
  EXPECT_GT(one, 0);
  EXPECT_FLOAT_EQ(layouter.Measure("abc\nab", settings).x, one);
  EXPECT_FLOAT_EQ(layouter.Measure("ab\nabc", settings).x, one);
  // Spaces at the end of a line take no room; the tags take none either.
  EXPECT_FLOAT_EQ(layouter.Measure("abc   ", settings).x, one);
  EXPECT_FLOAT_EQ(layouter.Measure("<color=red>a</color>bc", settings).x, one);
  EXPECT_GT(layouter.Measure("<b>abc</b>", settings).x, one);
}

TEST_F(TextLayouterTest, ALineIsAsTallAsItsLargestText) {
  Vector2 mixed = layouter.Measure("small <size=40>big</size>\nsmall", settings);
  // The first line takes the height of its size 40 word; after the closing tag the second line is
  // back at 14.
  EXPECT_FLOAT_EQ(mixed.y, LineHeight(40) + LineHeight(14));
  // Glyphs of both sizes stand on one baseline.
  TextLayout layout = layouter.Layout("x<size=40>x</size>", settings);
  ASSERT_EQ(layout.quads.size(), 2u);
  const auto& small = layout.quads[0].destination;
  const auto& big = layout.quads[1].destination;
  // The letter x has nothing below the baseline, so the bottom of its quad stands for the
  // baseline, give or take a pixel.
  EXPECT_NEAR(small.y + small.height, big.y + big.height, 1.0f);
  EXPECT_GT(big.height, 2 * small.height);
}

TEST_F(TextLayouterTest, WrapsAtSpacesWithinTheWidth) {
  const std::string text = "the quick brown fox jumps over the lazy dog again and again";
  const float full = layouter.Measure(text, settings).x;
  // The last width is the tightest case: one pixel short of the whole text, so a break is still
  // needed.
  for (float width : {60.0f, 100.0f, 150.0f, full / 2, full - 1}) {
    settings.width = width;
    TextLayout layout = layouter.Layout(text, settings);
    Extent ink = InkOf(layout);
    EXPECT_LE(ink.right, width + 1) << width;
    EXPECT_LE(layout.width, width) << width;
    EXPECT_GE(ink.left, -2) << width;  // a glyph may overhang its pen position a little
    EXPECT_GT(layout.lineCount, 1) << width;
    EXPECT_EQ(InkLines(layout, LineHeight()), layout.lineCount) << width;
    // Words stay whole: every glyph is drawn, none lost at a break.
    EXPECT_EQ(layout.quads.size(), static_cast<size_t>(std::count_if(
                                       text.begin(), text.end(), [](char c) { return c != ' '; })));
  }
  // The limit is inclusive: a box exactly as wide as the measured text holds it on one line.
  settings.width = full;
  EXPECT_EQ(layouter.Layout(text, settings).lineCount, 1);
  // With wrapping off, the width no longer breaks lines, even at 60, which forced several lines
  // above.
  settings.wrap = false;
  settings.width = 60;
  EXPECT_EQ(layouter.Layout(text, settings).lineCount, 1);
}

TEST_F(TextLayouterTest, BreaksAWordLongerThanTheWidthBetweenCharacters) {
  settings.width = 40;
  // There is no space to break at, so each break falls between two letters; 26 quads show that no
  // letter is lost or drawn twice.
  TextLayout layout = layouter.Layout("abcdefghijklmnopqrstuvwxyz", settings);
  EXPECT_GT(layout.lineCount, 3);
  EXPECT_LE(InkOf(layout).right, 41);
  EXPECT_EQ(layout.quads.size(), 26u);
  // Even a box narrower than one glyph puts one glyph on each line and never loops.
  settings.width = 1;
  EXPECT_EQ(layouter.Layout("abc", settings).lineCount, 3);
}

TEST_F(TextLayouterTest, AlignsLinesInTheBox) {
  settings.width = 300;
  settings.height = 100;
  struct Case {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    float leftMargin;  // fraction of the free width on the left
    float topMargin;   // fraction of the free height above
  };
  constexpr Case kCases[] = {{HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
                             {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
                             {HorizontalAlign::Right, VerticalAlign::Bottom, 1, 1}};
  // This is the text's own size, not the box's, and the expected margins are worked out from the
  // rest. A text 40 wide leaves 260 of 300 free, so it starts at 0, 130 or 260 for left, center
  // and right.
  const Vector2 size = layouter.Measure("Hello", settings);
  for (const auto& c : kCases) {
    settings.horizontal = c.horizontal;
    settings.vertical = c.vertical;
    TextLayout layout = layouter.Layout("Hello", settings);
    Extent ink = InkOf(layout);
    // The ink sits within a couple of pixels of bearing inside the line's box.
    EXPECT_NEAR(ink.left, (300 - size.x) * c.leftMargin, 3) << int(c.horizontal);
    EXPECT_NEAR(ink.right, (300 - size.x) * c.leftMargin + size.x, 3) << int(c.horizontal);
    // The vertical checks are bounds, not near matches, because the glyphs need not fill the
    // height of their line.
    EXPECT_GE(ink.top, (100 - size.y) * c.topMargin - 1) << int(c.vertical);
    EXPECT_LE(ink.bottom, (100 - size.y) * c.topMargin + size.y + 1) << int(c.vertical);
  }
  // Each line is aligned on its own.
  settings.horizontal = HorizontalAlign::Right;
  settings.vertical = VerticalAlign::Top;
  TextLayout two = layouter.Layout("i\nHello", settings);
  ASSERT_EQ(two.quads.size(), 6u);
  // Quad 0 is the "i" and quad 5 the "o" of "Hello", as the newline draws nothing. Their right
  // edges meet although the lines differ in width.
  EXPECT_NEAR(two.quads[0].destination.x + two.quads[0].destination.width,
              two.quads[5].destination.x + two.quads[5].destination.width, 3);
}

TEST_F(TextLayouterTest, UpperCaseDisplayLeavesTagsAlone) {
  settings.upperCase = true;
  // The escapes are the UTF-8 bytes of ç and ã, and of Ç and Ã in the second string, so the case
  // change must reach past ASCII. If the tag were changed too and no longer read, the quad count
  // or the red would be off.
  TextLayout shown = layouter.Layout("<color=red>a\xC3\xA7\xC3\xA3o</color>", settings);
  settings.upperCase = false;
  TextLayout written = layouter.Layout("<color=red>A\xC3\x87\xC3\x83O</color>", settings);
  ASSERT_EQ(shown.quads.size(), 4u);
  ASSERT_EQ(written.quads.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown.quads[i].source, written.quads[i].source);
    EXPECT_EQ(shown.quads[i].destination, written.quads[i].destination);
    EXPECT_EQ(shown.quads[i].color, (Color{1, 0, 0, 1}));
  }
}

TEST_F(TextLayouterTest, CarriesColoursAndTheWorldScale) {
  settings.color = {0.5f, 0.5f, 0.5f, 1};
  settings.scale = 1.0f / 32;
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255 or about 0.502. The closing tag
  // brings back the color from the settings for "c".
  TextLayout layout = layouter.Layout("a<color=#00FF0080>b</color>c", settings);
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[0].color, settings.color);
  EXPECT_NEAR(layout.quads[1].color.g, 1, 1e-6);
  EXPECT_NEAR(layout.quads[1].color.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(layout.quads[2].color, settings.color);
  EXPECT_FLOAT_EQ(layout.scale, 1.0f / 32);
}

TEST_F(TextLayouterTest, ShowsMissingCharactersAsTheReplacementGlyph) {
  // U+4E00 is not in DejaVu Sans; a bad byte decodes to U+FFFD.
  TextLayout layout = layouter.Layout("\xE4\xB8\x80|\xFF|\xEF\xBF\xBD", settings);
  // The quads are the missing character, a bar, the bad byte, a bar and U+FFFD itself. The three
  // bytes of U+4E00 make one quad, and equal sources mean the same picture in the atlas.
  ASSERT_EQ(layout.quads.size(), 5u);
  EXPECT_EQ(layout.quads[0].source, layout.quads[4].source);
  EXPECT_EQ(layout.quads[2].source, layout.quads[4].source);
}

TEST(FontSet, ReportsMissingFontsWithThePackageToInstall) {
  try {
    FontSet fonts(::testing::TempDir() + "/no-fonts-here");
    // Reached only if the constructor didn't throw.
    FAIL() << "a font set without fonts";
  } catch (const FontError& error) {
    EXPECT_NE(std::string(error.what()).find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("fonts-dejavu-core"), std::string::npos);
  }
}

TEST(FontSet, KeepsOneAtlasPerFaceAndSizeAndScalesPastTheLimit) {
  FontSet fonts;
  SizedAtlas regular = fonts.Atlas(false, 20);
  EXPECT_EQ(fonts.Atlas(false, 20).atlas, regular.atlas);
  EXPECT_NE(fonts.Atlas(true, 20).atlas, regular.atlas);
  EXPECT_FLOAT_EQ(regular.scale, 1);
  // Fills the set with sizes from 30 up, which leaves 20 the closest size to 21. The loop ends
  // because each new size adds an atlas until the limit is reached.
  for (int size = 30; static_cast<int>(fonts.Atlases().size()) < FontSet::kMaxAtlases; ++size)
    fonts.Atlas(false, size);
  SizedAtlas past = fonts.Atlas(false, 21);
  EXPECT_EQ(past.atlas, regular.atlas);
  // At the limit the set adds no atlas for 21; it hands out the one for 20 with a factor of 21 /
  // 20 = 1.05.
  EXPECT_FLOAT_EQ(past.scale, 21.0f / 20.0f);
  EXPECT_EQ(static_cast<int>(fonts.Atlases().size()), FontSet::kMaxAtlases);
}

TEST(GlyphAtlas, GrowsWithoutMovingGlyphsAlreadyPlaced) {
  FontSet fonts;
  GlyphAtlas& atlas = *fonts.Atlas(false, 48).atlas;
  // A copy, so it still holds the place from before the atlas grew.
  const PixelRect a = atlas.Get(U'A').source;
  const int firstHeight = atlas.Surface()->h;
  const uint32_t version = atlas.Version();
  // These are 336 extended Latin characters, enough at size 48 to outgrow the first surface.
  for (char32_t c = 0x100; c < 0x250; ++c) atlas.Get(c);
  EXPECT_GT(atlas.Surface()->h, firstHeight);
  EXPECT_GT(atlas.Version(), version);
  EXPECT_EQ(atlas.Get(U'A').source, a);
  // Characters the face lacks are not kept one by one.
  const int glyphs = atlas.GlyphCount();
  // All 4096 of these ideographs must leave the count as it was, so requests for missing
  // characters don't add up.
  for (char32_t c = 0x4E00; c < 0x5E00; ++c) atlas.Get(c);
  EXPECT_EQ(atlas.GlyphCount(), glyphs);
}

}  // namespace
}  // namespace engine::font
