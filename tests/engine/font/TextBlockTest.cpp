/*
 * Checks that a block which keeps its paragraphs between updates gives the same quads as one built
 * from nothing, and counts how many paragraphs each update laid out again. The fixture joins a
 * layouter on the program's shared font set with settings 260 wide, and each test feeds paragraphs
 * to its own block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font/TextBlock.h"
#include "engine/font/TextLayouter.h"
#include "tests/engine/font/TestFonts.h"

namespace engine::font {
namespace {

std::vector<std::string> Chat(int first, int count) {
  std::vector<std::string> lines;
  for (int i = first; i < first + count; ++i)
    lines.push_back("<color=yellow>[Player" + std::to_string(i % 7) + "]</color> message " +
                    std::to_string(i) + " with enough words to wrap now and then");
  return lines;
}

void ExpectSameQuads(const TextLayout& a, const TextLayout& b) {
  // ASSERT leaves the function on a size mismatch, so the loop never indexes past the end of b.
  ASSERT_EQ(a.quads.size(), b.quads.size());
  for (size_t i = 0; i < a.quads.size(); ++i) {
    EXPECT_EQ(a.quads[i].source, b.quads[i].source) << i;
    EXPECT_EQ(a.quads[i].destination, b.quads[i].destination) << i;
    EXPECT_EQ(a.quads[i].color, b.quads[i].color) << i;
  }
  EXPECT_FLOAT_EQ(a.height, b.height);
  EXPECT_EQ(a.lineCount, b.lineCount);
}

class TextBlockTest : public ::testing::Test {
 protected:
  TextLayouter layouter{testing::Fonts()};
  TextSettings settings{.width = 260};
};

TEST_F(TextBlockTest, LaysOutOnlyTheParagraphsThatChanged) {
  TextBlock block(layouter, settings);
  block.SetParagraphs(Chat(0, 100));
  EXPECT_EQ(block.LaidOutLastTime(), 100);
  block.Layout();

  // A new line arrives and the oldest one goes.
  block.SetParagraphs(Chat(1, 100));
  EXPECT_EQ(block.LaidOutLastTime(), 1);
  TextBlock fresh(layouter, settings);
  fresh.SetParagraphs(Chat(1, 100));
  ExpectSameQuads(block.Layout(), fresh.Layout());

  block.SetParagraphs(Chat(1, 100));
  EXPECT_EQ(block.LaidOutLastTime(), 0);
}

TEST_F(TextBlockTest, StacksParagraphsAndAlignsTheBlock) {
  TextBlock block(layouter, settings);
  block.SetParagraphs({"first", "second\nthird"});
  const TextLayout& top = block.Layout();
  EXPECT_EQ(top.lineCount, 3);
  EXPECT_FLOAT_EQ(top.height, layouter.Layout("first\nsecond\nthird", settings).height);
  const float firstY = top.quads.front().destination.y;

  TextSettings bottom = settings;
  bottom.height = 400;
  bottom.vertical = VerticalAlign::Bottom;
  block.SetSettings(bottom);
  // The text is unchanged, yet new settings lay out both paragraphs again.
  EXPECT_EQ(block.LaidOutLastTime(), 2);
  // Bottom alignment puts all the free height, 400 less the text's height, above the first line.
  EXPECT_FLOAT_EQ(block.Layout().quads.front().destination.y, firstY + 400 - top.height);
}

}  // namespace
}  // namespace engine::font
