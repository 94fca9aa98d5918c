/*
 * Feeds a buffer the header lines and body chunks of an answer by hand, without a network, and
 * reads back what it kept; a table then covers the shortened form of long bodies.
 */
#include "engine/http/AnswerBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::http {
namespace {

TEST(AnswerBuffer, KeepsUpToTheLimitAndNothingOfTheChunkThatPassesIt) {
  AnswerBuffer answer(10);
  EXPECT_TRUE(answer.AddHeaderLine("A: b\r\n"));  // 6 bytes
  EXPECT_TRUE(answer.AddBody("1234"));            // exactly at the limit
  EXPECT_FALSE(answer.OverLimit());
  EXPECT_FALSE(answer.AddBody("5"));
  EXPECT_TRUE(answer.OverLimit());
  // Headers and body share one limit, and once it is passed, header lines are refused too.
  EXPECT_FALSE(answer.AddHeaderLine("C: d\r\n"));
  EXPECT_EQ(answer.Body(), "1234");
  ASSERT_EQ(answer.Headers().size(), 1u);
  EXPECT_EQ(answer.Headers()[0], (std::pair<std::string, std::string>{"A", "b"}));
}

TEST(AnswerBuffer, AStatusLineStartsTheHeadersOfTheNextAnswer) {
  AnswerBuffer answer(1000);
  answer.AddHeaderLine("HTTP/1.1 100 Continue\r\n");
  answer.AddHeaderLine("X-Early: 1\r\n");
  answer.AddHeaderLine("HTTP/1.1 200 OK\r\n");
  answer.AddHeaderLine("Content-Type:  text/plain \r\n");
  answer.AddHeaderLine("\r\n");
  // The second status line dropped X-Early, and the blank line added no entry.
  ASSERT_EQ(answer.Headers().size(), 1u);
  EXPECT_EQ(answer.Headers()[0].second, "text/plain");
}

TEST(BodyExcerpt, CutsLongBodiesAtACharacterAndTellsTheSize) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  const struct {
    std::string body;
    std::size_t max;
    std::string expected;
  } cases[] = {
      {"short", 10, "short"},
      {"two\r\nlines", 20, "two  lines"},
      {"abcdefghij", 4, "abcd... (10 bytes)"},
      {"ab" + euro + "cd", 3, "ab... (7 bytes)"},  // would cut inside the euro sign
      {"ab" + euro + "cd", 5, "ab" + euro + "... (7 bytes)"},
      {std::string(10, '\x80'), 4, std::string(4, '\x80') + "... (10 bytes)"},  // not UTF-8
  };
  // With a limit of 3 the cut would keep one byte of the euro sign, so it moves back to 2; with 5
  // the sign just fits. Ten stray continuation bytes offer no character start, so that cut stays
  // at 4.
  for (const auto& c : cases) {
    EXPECT_EQ(BodyExcerpt(c.body, c.max), c.expected) << c.body;
  }
}

}  // namespace
}  // namespace engine::http
