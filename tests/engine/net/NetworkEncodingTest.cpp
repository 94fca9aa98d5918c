/*
 * Pins the wire format byte by byte: what NetworkWriter emits for a value, and what NetworkReader
 * makes of those bytes. Most tests are tables that write a value, compare the bytes with a
 * literal, then read that literal back, so an error made alike in writer and reader still shows.
 * Integers, list counts and net ids share one variable-length form, while strings have a fixed
 * two-byte prefix. The last test turns to input no correct writer produces and expects ReadError
 * from each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/core/Math.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/WriteError.h"

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

// Runs the callback on a fresh writer and hands over its bytes. An exception from the callback
// passes straight through, so EXPECT_THROW can wrap this call; a test that must look at the writer
// after a failure makes its own instead.
Bytes Written(const std::function<void(NetworkWriter&)>& write) {
  NetworkWriter writer;
  write(writer);
  return writer.Take();
}

struct VarUIntCase {
  uint64_t value;
  Bytes bytes;
};

TEST(NetworkEncoding, VarUIntTakesTheShortestFormAtEachBoundary) {
  // Up to 240 the value is its own single byte. Up to 2,287, the excess over 240 is split between
  // the first byte and the second: 2,287 - 240 = 2,047 = 7 * 256 + 255, giving 241 + 7 = 248, then
  // 255. Up to 67,823, byte 249 precedes two bytes holding the excess over 2,288. Beyond that,
  // first bytes from 250 up announce the plain value in three or more little-endian bytes, up to
  // eight after 255.
  const VarUIntCase cases[] = {
      {0, {0}},
      {240, {240}},
      {241, {241, 1}},
      {495, {241, 255}},
      {496, {242, 0}},
      {2'287, {248, 255}},
      {2'288, {249, 0, 0}},
      {67'823, {249, 255, 255}},
      {67'824, {250, 0xf0, 0x08, 0x01}},
      {16'777'215, {250, 0xff, 0xff, 0xff}},
      {16'777'216, {251, 0, 0, 0, 1}},
      {20'250'811, {251, 0xbb, 0x00, 0x35, 0x01}},
      {0xffff'ffff, {251, 0xff, 0xff, 0xff, 0xff}},
      {0x1'0000'0000, {252, 0, 0, 0, 0, 1}},
      {0x0123'4567'89ab'cdef, {255, 0xef, 0xcd, 0xab, 0x89, 0x67, 0x45, 0x23, 0x01}},
      {std::numeric_limits<uint64_t>::max(), {255, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteVarUInt(value); }), bytes) << value;
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadVarUInt(), value);
    // A reader that took too few bytes could still return the right value, and would then misread
    // whatever follows.
    EXPECT_TRUE(reader.AtEnd()) << value;
  }
}

struct Int32Case {
  int32_t value;
  Bytes bytes;
};

TEST(NetworkEncoding, Int32IsZigZagMapped) {
  // Zigzag sends n >= 0 to 2n and n < 0 to -2n - 1, so small negatives stay short. 120 becomes
  // 240, the last one-byte value; -121 becomes 241 and needs two bytes. 20,250,811 doubles to
  // 0x026a0176, seen here low byte first. The minimum maps to 2^32 - 1, so the whole range fits in
  // 32 unsigned bits.
  const Int32Case cases[] = {
      {0, {0}},
      {-1, {1}},
      {1, {2}},
      {-2, {3}},
      {120, {240}},
      {-121, {241, 1}},
      {20'250'811, {251, 0x76, 0x01, 0x6a, 0x02}},
      {-20'250'811, {251, 0x75, 0x01, 0x6a, 0x02}},
      {std::numeric_limits<int32_t>::max(), {251, 0xfe, 0xff, 0xff, 0xff}},
      {std::numeric_limits<int32_t>::min(), {251, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteInt32(value); }), bytes) << value;
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadInt32(), value);
  }
}

struct Int64Case {
  int64_t value;
  Bytes bytes;
};

TEST(NetworkEncoding, Int64IsZigZagMappedOver64Bits) {
  // 0x80000000 doubles to 2^32, the first value to need five bytes after the marker. A mapping
  // done in 32 bits would lose that top bit.
  const Int64Case cases[] = {
      {0, {0}},
      {-1, {1}},
      {1, {2}},
      {0x8000'0000LL, {252, 0, 0, 0, 0, 1}},
      {std::numeric_limits<int64_t>::max(), {255, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {std::numeric_limits<int64_t>::min(), {255, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteInt64(value); }), bytes) << value;
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadInt64(), value);
  }
}

TEST(NetworkEncoding, FixedSizeKindsAreLittleEndian) {
  // Asymmetric bit patterns make the byte order visible: 1.0f is 0x3f800000 and -1.25 is
  // 0xbff4000000000000, so the sign and exponent come last.
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteFloat(1.0f); }), (Bytes{0, 0, 0x80, 0x3f}));
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteDouble(-1.25); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0xf4, 0xbf}));
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteBool(true), w.WriteBool(false); }),
            (Bytes{1, 0}));
  EXPECT_EQ(Written([](NetworkWriter& w) {
              w.WriteVector2({1.0f, -2.0f});
            }),
            (Bytes{0, 0, 0x80, 0x3f, 0, 0, 0, 0xc0}));
  EXPECT_EQ(Written([](NetworkWriter& w) {
              // The last component lies outside 0 to 1 and still arrives as -2.0f (0xc0000000):
              // colours are sent as four raw floats, with no clamping.
              w.WriteColor({1.0f, 0.0f, 0.0f, -2.0f});
            }),
            (Bytes{0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xc0}));
}

TEST(NetworkEncoding, FixedSizeKindsRoundTrip) {
  const Vector3 vector{0.1f, -7.5f, 1e30f};
  const Color color{0.25f, 0.5f, 0.75f, 1.0f};
  const double precise = 45880.524268391204;
  NetworkWriter writer;
  // Nothing on the wire says what kind a value is, so the reads below must follow the order of
  // these writes exactly.
  writer.WriteVector3(vector);
  writer.WriteColor(color);
  writer.WriteDouble(precise);
  // The smallest denormal would come back as zero if a step flushed denormals, and the net id
  // below is above the signed 32-bit maximum.
  writer.WriteFloat(std::numeric_limits<float>::denorm_min());
  writer.WriteNetId(4'000'000'000u);
  NetworkReader reader(writer.Data());
  EXPECT_EQ(reader.ReadVector3(), vector);
  EXPECT_EQ(reader.ReadColor(), color);
  EXPECT_EQ(reader.ReadDouble(), precise);
  EXPECT_EQ(reader.ReadFloat(), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(reader.ReadNetId(), 4'000'000'000u);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(NetworkEncoding, GuidTravelsInThePlatformByteOrder) {
  const Guid guid = Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
  const Bytes bytes = Written([&](NetworkWriter& w) { w.WriteGuid(guid); });
  // The first three groups of the text form (four, two and two bytes) are byte-reversed, and the
  // last eight bytes keep their written order. Sending the text order unchanged would give a
  // different id at the other end.
  EXPECT_EQ(bytes, (Bytes{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xaa, 0xbb,
                          0xcc, 0xdd, 0xee, 0xff}));
  NetworkReader reader(bytes);
  EXPECT_EQ(reader.ReadGuid(), guid);
}

TEST(NetworkEncoding, DateTimeTravelsAsItsOADateAndLosesItsKind) {
  // OLE Automation dates count days from 30 December 1899, so 1 January 1900 is day 2.
  const DateTime utc(1900, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteDateTime(utc); }),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0x40}));  // 2.0

  // The extra 5,000 ticks are a fraction of a millisecond. They do not survive the trip: the value
  // read equals the time with 789 ms exactly.
  const DateTime kill = DateTime(2025, 8, 11, 12, 34, 56, 789, DateTimeKind::Utc).AddTicks(5'000);
  const Bytes bytes = Written([&](NetworkWriter& w) { w.WriteDateTime(kill); });
  NetworkReader reader(bytes);
  const DateTime read = reader.ReadDateTime();
  EXPECT_EQ(read, DateTime(2025, 8, 11, 12, 34, 56, 789));
  EXPECT_EQ(read.Kind(), DateTimeKind::Unspecified);

  // Year 50 comes before the earliest OLE Automation date, in year 100, so the writer refuses it.
  EXPECT_THROW(Written([](NetworkWriter& w) { w.WriteDateTime(DateTime(50, 1, 1)); }), WriteError);
}

struct StringCase {
  std::optional<std::string> value;
  Bytes bytes;
};

TEST(NetworkEncoding, StringsCarryTheirByteCountPlusOne) {
  // The prefix is two bytes, low byte first. Adding one to the count frees 0 to mean null, which
  // keeps a missing string distinct from an empty one, sent as 1.
  const StringCase cases[] = {
      {std::nullopt, {0, 0}},
      {"", {1, 0}},
      {"abc", {4, 0, 'a', 'b', 'c'}},
      {"\xc3\xa9", {3, 0, 0xc3, 0xa9}},  // é: the count is of bytes, not characters
  };
  for (const auto& [value, bytes] : cases) {
    EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteNullableString(value); }), bytes);
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadNullableString(), value);
    EXPECT_TRUE(reader.AtEnd());
  }
  // Where a plain string is expected, null and empty both read as empty.
  for (const Bytes& bytes : {Bytes{0, 0}, Bytes{1, 0}}) {
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), "");
  }
}

TEST(NetworkEncoding, StringLengthLimit) {
  // The prefix holds count plus one in 16 bits, so its top value 0xffff stands for 65,534 bytes,
  // the longest string that can be sent.
  const std::string longest(NetworkWriter::kMaxStringBytes, 'x');
  const Bytes bytes = Written([&](NetworkWriter& w) { w.WriteString(longest); });
  ASSERT_EQ(bytes.size(), 2 + longest.size());
  EXPECT_EQ(bytes[0], 0xff);
  EXPECT_EQ(bytes[1], 0xff);
  NetworkReader reader(bytes);
  EXPECT_EQ(reader.ReadString(), longest);

  NetworkWriter writer;
  EXPECT_THROW(writer.WriteString(std::string(NetworkWriter::kMaxStringBytes + 1, 'x')),
               WriteError);
  // A refused string leaves no bytes behind, not even its prefix, so the message being built is
  // not corrupted.
  EXPECT_EQ(writer.Size(), 0u);
}

struct TextCase {
  const char* what;
  std::string text;
  std::string written;  // what the string's bytes are on the wire
};

// U+FFFD as its three UTF-8 bytes. Being a macro for a literal, it joins neighbouring literals at
// compile time.
#define FFFD "\xef\xbf\xbd"

// Every reader refuses a string that is not valid UTF-8, so the writer never sends one: bad bytes
// go as U+FFFD, one for each longest run that could still have begun a character.
TEST(NetworkEncoding, WrittenTextIsValidUtf8WithBadBytesReplaced) {
  // A hex escape takes in every hex digit after it, so a literal has to end where the next
  // character is one, as between "\xff" and "abcdefgh". The replacement count depends on how far a
  // sequence was still possible: e2 82 could begin a character and gives one mark, whereas a0 can
  // never follow ed, so a surrogate's three bytes give three.
  const TextCase cases[] = {
      {"ASCII", "plain text, 8+ bytes", "plain text, 8+ bytes"},
      {"edges of each length",
       "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80"
       "\xf4\x8f\xbf\xbf",
       "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf\xf0\x90\x80\x80"
       "\xf4\x8f\xbf\xbf"},
      {"lone continuation byte", "a\x80z", "a" FFFD "z"},
      {"lead byte at the end", "name\xc3", "name" FFFD},
      {"three-byte character cut", "\xe2\x82x", FFFD "x"},
      {"four-byte character cut", "\xf0\x9f\x98!", FFFD "!"},
      {"overlong two-byte", "\xc0\x80", FFFD FFFD},
      {"overlong three-byte", "\xe0\x80\x80", FFFD FFFD FFFD},
      {"overlong four-byte", "\xf0\x8f\xbf\xbf", FFFD FFFD FFFD FFFD},
      {"surrogate", "\xed\xa0\x80", FFFD FFFD FFFD},
      {"past U+10FFFF", "\xf4\x90\x80\x80", FFFD FFFD FFFD FFFD},
      {"bytes no character starts with", "\xf5\xfe\xff", FFFD FFFD FFFD},
      // Past the first eight bytes, where whole words of ASCII are skipped.
      {"bad byte after a long ASCII run",
       "abcdefg\xff"
       "abcdefgh\x80xyz",
       "abcdefg" FFFD "abcdefgh" FFFD "xyz"},
      {"valid after invalid", "\xff\xc3\xa9", FFFD "\xc3\xa9"},
  };
  for (const auto& [what, text, written] : cases) {
    const Bytes bytes = Written([&](NetworkWriter& w) { w.WriteString(text); });
    ASSERT_GE(bytes.size(), 2u) << what;
    // The prefix counts the text after replacement. "name" plus a stray c3 is five bytes in, but 4
    // + 3 = 7 out, so the prefix is 8.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(written.size() + 1)) << what;
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.end()), written) << what;
    NetworkReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), written) << what;
  }

  // The limit holds for the text as sent: three bytes for each bad one.
  const std::string fits(NetworkWriter::kMaxStringBytes / 3, '\xff');
  EXPECT_EQ(Written([&](NetworkWriter& w) { w.WriteString(fits); }).size(),
            2 + NetworkWriter::kMaxStringBytes / 3 * 3);
  NetworkWriter writer;
  EXPECT_THROW(writer.WriteString(fits + "\xff"), WriteError);
  EXPECT_EQ(writer.Size(), 0u);
}

#undef FFFD

TEST(NetworkEncoding, ListCountsCarryTheCountPlusOne) {
  // Unlike a string's prefix, the count goes out as a variable-length integer: null is 0, empty is
  // 1, and 240 items are sent as 241, which already takes two bytes.
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteNullList(); }), Bytes{0});
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteListCount(0); }), Bytes{1});
  EXPECT_EQ(Written([](NetworkWriter& w) { w.WriteListCount(240); }), (Bytes{241, 1}));
  const Bytes largest =
      Written([](NetworkWriter& w) { w.WriteListCount(NetworkWriter::kMaxListCount); });
  // 0x01000001 less one is 16,777,216, the largest count allowed.
  EXPECT_EQ(largest, (Bytes{251, 0x01, 0x00, 0x00, 0x01}));
  EXPECT_THROW(
      Written([](NetworkWriter& w) { w.WriteListCount(NetworkWriter::kMaxListCount + 1); }),
      WriteError);

  // The largest count is accepted though no elements follow it: ReadListCount checks the limit,
  // not whether the data is there, so running out is left to the element reads.
  for (const Bytes& bytes : {Bytes{0}, Bytes{1}, largest}) {
    NetworkReader reader(bytes);
    const auto count = reader.ReadListCount();
    if (bytes == Bytes{0}) {
      EXPECT_FALSE(count);
    } else {
      ASSERT_TRUE(count);
      EXPECT_EQ(*count, bytes == Bytes{1} ? 0u : NetworkWriter::kMaxListCount);
    }
  }
}

// One broken input with the read that must reject it; the label names the case when the check
// fails.
struct BadInput {
  const char* what;
  Bytes bytes;
  std::function<void(NetworkReader&)> read;
};

TEST(NetworkEncoding, MalformedInputRaisesReadError) {
  // The values just past a limit are exact. {252, 0, 0, 0, 0, 1} is 2^32, one more than 32 bits
  // hold. The date past 9999 is the double 2,958,466.0, the day after 31 December 9999. The list
  // prefix 0x01000002 stands for 16,777,217 items, one over the maximum. In the vector case the
  // first float is whole and the second is cut.
  const BadInput cases[] = {
      {"empty byte", {}, [](NetworkReader& r) { r.ReadByte(); }},
      {"empty bool", {}, [](NetworkReader& r) { r.ReadBool(); }},
      {"two-byte var uint cut", {241}, [](NetworkReader& r) { r.ReadVarUInt(); }},
      {"three-byte var uint cut", {249, 0}, [](NetworkReader& r) { r.ReadVarUInt(); }},
      {"long var uint cut", {251, 1, 2, 3}, [](NetworkReader& r) { r.ReadVarUInt(); }},
      {"longest var uint cut",
       {255, 1, 2, 3, 4, 5, 6, 7},
       [](NetworkReader& r) { r.ReadVarUInt(); }},
      {"uint32 over 32 bits", {252, 0, 0, 0, 0, 1}, [](NetworkReader& r) { r.ReadUInt32(); }},
      {"int32 over 32 bits", {252, 0, 0, 0, 0, 1}, [](NetworkReader& r) { r.ReadInt32(); }},
      {"net id over 32 bits",
       {255, 0, 0, 0, 0, 0, 0, 0, 1},
       [](NetworkReader& r) { r.ReadNetId(); }},
      {"float cut", {0, 0, 0x80}, [](NetworkReader& r) { r.ReadFloat(); }},
      {"double cut", {0, 0, 0, 0, 0, 0, 0}, [](NetworkReader& r) { r.ReadDouble(); }},
      {"vector cut", {0, 0, 0x80, 0x3f, 0, 0}, [](NetworkReader& r) { r.ReadVector2(); }},
      {"guid cut", Bytes(15, 0), [](NetworkReader& r) { r.ReadGuid(); }},
      {"date NaN", {0, 0, 0, 0, 0, 0, 0xf8, 0x7f}, [](NetworkReader& r) { r.ReadDateTime(); }},
      {"date past 9999",
       {0, 0, 0, 0, 0x41, 0x92, 0x46, 0x41},
       [](NetworkReader& r) { r.ReadDateTime(); }},
      {"string prefix cut", {5}, [](NetworkReader& r) { r.ReadString(); }},
      {"string body cut", {5, 0, 'a', 'b'}, [](NetworkReader& r) { r.ReadString(); }},
      {"string claims 65534 bytes", {0xff, 0xff, 'a'}, [](NetworkReader& r) { r.ReadString(); }},
      {"string bad lead byte", {2, 0, 0xff}, [](NetworkReader& r) { r.ReadString(); }},
      {"string cut sequence", {2, 0, 0xc3}, [](NetworkReader& r) { r.ReadString(); }},
      {"string overlong form", {3, 0, 0xc0, 0x80}, [](NetworkReader& r) { r.ReadString(); }},
      {"string surrogate", {4, 0, 0xed, 0xa0, 0x80}, [](NetworkReader& r) { r.ReadString(); }},
      {"string past U+10FFFF",
       {5, 0, 0xf4, 0x90, 0x80, 0x80},
       [](NetworkReader& r) { r.ReadString(); }},
      {"list count cut", {250, 0}, [](NetworkReader& r) { r.ReadListCount(); }},
      {"list over the limit",
       {251, 0x02, 0x00, 0x00, 0x01},
       [](NetworkReader& r) { r.ReadListCount(); }},
      {"list count of 2^64-2",
       {255, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
       [](NetworkReader& r) { r.ReadListCount(); }},
      {"bytes cut", {1, 2}, [](NetworkReader& r) { r.ReadBytes(3); }},
  };
  for (const auto& [what, bytes, read] : cases) {
    NetworkReader reader(bytes);
    // The type matters: another exception, such as a standard library one, fails the case too.
    EXPECT_THROW(read(reader), ReadError) << what;
  }
}

}  // namespace
}  // namespace engine::net
