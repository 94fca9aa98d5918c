/*
 * Checks that a Guid keeps its value between text and the platform's byte order, that it sorts by
 * its text, and that new ones are random but repeatable from a seed. The byte order reverses the
 * first three groups, so bytes and text disagree about which value is smaller.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <unordered_set>

#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr const char* kText = "00112233-4455-6677-8899-aabbccddeeff";
// What the platform's ToByteArray gives for kText: the first three groups reversed.
constexpr Guid::Bytes kPlatformBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                        0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};

TEST(Guid, BytesFollowThePlatformOrder) {
  const Guid guid = Guid::Parse(kText);
  EXPECT_EQ(guid.ToBytes(), kPlatformBytes);
  EXPECT_EQ(Guid::FromBytes(kPlatformBytes), guid);
  EXPECT_EQ(Guid::FromBytes(kPlatformBytes).ToString(), kText);
}

TEST(Guid, ParsesEitherCaseWithOrWithoutBraces) {
  for (const char* text :
       {"00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-AABBCCDDEEFF",
        "{00112233-4455-6677-8899-AaBbCcDdEeFf}"}) {
    const auto guid = Guid::TryParse(text);
    ASSERT_TRUE(guid) << text;
    // Braces and upper case are accepted on input only; the output is lower case without braces.
    EXPECT_EQ(guid->ToString(), kText) << text;
  }
}

TEST(Guid, RefusesMalformedText) {
  // Besides wrong lengths and a bad digit, these cover a dash moved by one place at the right
  // total length, a brace left open, round brackets, and the form without dashes.
  for (const char* text :
       {"", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeff0",
        "00112233x4455-6677-8899-aabbccddeeff", "0011223-34455-6677-8899-aabbccddeeff",
        "00112233-4455-6677-8899-aabbccddeefg", "{00112233-4455-6677-8899-aabbccddeeff",
        "(00112233-4455-6677-8899-aabbccddeeff)", "00112233445566778899aabbccddeeff"}) {
    EXPECT_FALSE(Guid::TryParse(text)) << text;
  }
  EXPECT_THROW(Guid::Parse("not-a-guid"), std::invalid_argument);
}

TEST(Guid, EmptyIsAllZero) {
  EXPECT_TRUE(Guid::Empty().IsEmpty());
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(Guid::Parse(kText).IsEmpty());
}

TEST(Guid, OrdersLikeItsText) {
  // The platform bytes of `low` start higher than those of `high`: order must follow the text.
  const Guid low = Guid::Parse("000000ff-0000-0000-0000-000000000000");
  const Guid high = Guid::Parse("01000000-0000-0000-0000-000000000000");
  EXPECT_LT(low, high);
  // An earlier group outweighs a later one: 0001 in the third group beats ff in the last.
  EXPECT_LT(Guid::Parse("00000000-0000-0000-0000-0000000000ff"),
            Guid::Parse("00000000-0000-0001-0000-000000000000"));
}

TEST(Guid, NewGuidIsVersion4AndRepeatableFromASeed) {
  Random first(42);
  Random second(42);
  std::unordered_set<Guid> seen;
  // Both generators have the same seed and are drawn from once per round, so they stay in step.
  for (int i = 0; i < 1000; ++i) {
    const Guid guid = Guid::NewGuid(first);
    EXPECT_EQ(guid, Guid::NewGuid(second));
    const std::string text = guid.ToString();
    // Character 14 opens the third group and holds the version. Character 19 opens the fourth,
    // where the two top bits are fixed to 10, leaving 8, 9, a or b.
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace engine
