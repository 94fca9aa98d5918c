/*
 * Pins down the byte format of the serializers and checks that values survive a round trip.
 * `Encoded` and `Decoded` wrap a writer and a reader around one value; some tests compare exact
 * bytes, others feed in bytes that must be refused with `ReadError`. The record tests use the
 * sample messages, and the last one adds the id that precedes a message body.
 */
#include "engine/net/Serializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/MessagePacking.h"
#include "engine/net/ReadError.h"
#include "tests/engine/net/SampleMessages.h"

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes Encoded(const T& value) {
  NetworkWriter writer;
  WriteValue(writer, value);
  return writer.Take();
}

template <typename T>
T Decoded(const Bytes& bytes) {
  NetworkReader reader(bytes);
  T value = ReadValue<T>(reader);
  // Catches a reader that returns the right value but consumes too little, which would shift
  // whatever follows in a real message.
  EXPECT_TRUE(reader.AtEnd()) << "bytes left over";
  return value;
}

enum class Direction : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class Small : int8_t { A = 1 };
enum class Flags : uint16_t { None = 0 };

TEST(Serializer, EnumerationsTravelAsZigZagInt32) {
  // Zig-zag maps 0, -1, 1, -2 to 0, 1, 2, 3, so 3 becomes 6 and -1 becomes 1.
  EXPECT_EQ(Encoded(Direction::Right), Bytes{6});
  EXPECT_EQ(Encoded(static_cast<Direction>(-1)), Bytes{1});
  // A number that names no member passes through unchanged.
  EXPECT_EQ(Decoded<Direction>(Encoded(static_cast<Direction>(123'456))),
            static_cast<Direction>(123'456));
  // Values up to 240 take one byte. Above that, 241 leads and the next byte holds the rest: 300 -
  // 240 = 60.
  EXPECT_EQ(Encoded(static_cast<Flags>(300)), (Bytes{241, 60}));  // unsigned: no zig-zag
}

TEST(Serializer, NarrowEnumerationRefusesANumberItCannotHold) {
  // Byte 2 undoes to 1, which is `A`. The next lines go just past the `int8_t` maximum of 127 and
  // beyond the `uint16_t` maximum of 65,535.
  EXPECT_EQ(Decoded<Small>(Bytes{2}), Small::A);
  EXPECT_THROW(Decoded<Small>(Encoded(int32_t{128})), ReadError);
  EXPECT_THROW(Decoded<Flags>(Encoded(uint32_t{70'000})), ReadError);
}

TEST(Serializer, ListsKeepNullApartOnlyWhenOptional) {
  using Members = std::optional<std::vector<uint32_t>>;
  // The count travels as size plus one, leaving 0 for null. Two elements therefore start with 3,
  // then 1 as itself and 241 as the pair 241, 1.
  EXPECT_EQ(Encoded(Members{}), Bytes{0});
  EXPECT_EQ(Encoded(Members{std::vector<uint32_t>{}}), Bytes{1});
  EXPECT_EQ(Encoded(Members{{1, 241}}), (Bytes{3, 1, 241, 1}));
  EXPECT_FALSE(Decoded<Members>(Bytes{0}));
  EXPECT_EQ(Decoded<Members>(Bytes{1}), Members{std::vector<uint32_t>{}});
  // A plain list has no null state, so a null on the wire reads as empty.
  EXPECT_EQ(Decoded<std::vector<int32_t>>(Bytes{0}), std::vector<int32_t>{});
  EXPECT_EQ(Decoded<std::vector<std::string>>(Encoded(std::vector<std::string>{"a", ""})),
            (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Decoded<std::vector<bool>>(Encoded(std::vector<bool>{true, false})),
            (std::vector<bool>{true, false}));
}

TEST(Serializer, HostileListCountFailsWithoutAllocatingForIt) {
  // Claims the largest count the encoding allows and backs it with two elements.
  const Bytes bytes = {251, 0x01, 0x00, 0x00, 0x01, 5, 6};
  // The count bytes hold 0x01000001, which is 16,777,216 elements plus one. The two bytes left
  // cannot fill even one `Vector3`, so reading must throw.
  NetworkReader reader(bytes);
  EXPECT_THROW(ReadValue<std::vector<Vector3>>(reader), ReadError);
}

TEST(Serializer, RecordsRoundTripFieldByField) {
  sample::InventoryUpdate update;
  update.Items.push_back({Guid::Parse("00112233-4455-6677-8899-aabbccddeeff"), -7,
                          std::numeric_limits<int64_t>::min(), true, 1234.000123456789,
                          DateTime(2025, 8, 11, 12, 34, 56, 789)});
  update.Members = std::vector<NetId>{0, 1, 4'294'967'295u};
  update.Arguments = {"item_name_gold", "\xe2\x82\xac"};
  // Names no member of the enumeration and must still come back as 99.
  update.Channel = static_cast<sample::Channel>(99);
  EXPECT_EQ(Decoded<sample::InventoryUpdate>(Encoded(update)), update);

  const sample::MoveUpdate move{42, {1.5f, -2.25f}, {0, 1, 2}, {0.1f, 0.2f, 0.3f, 0.4f}, 6.5f, 255};
  EXPECT_EQ(Decoded<sample::MoveUpdate>(Encoded(move)), move);
}

TEST(Serializer, NullAndEmptyStringFieldsReadBackApart) {
  const sample::SpawnRequest withNull{std::nullopt, 20'250'811, "d"};
  const sample::SpawnRequest withEmpty{"", -3, "d"};
  EXPECT_EQ(Decoded<sample::SpawnRequest>(Encoded(withNull)), withNull);
  EXPECT_EQ(Decoded<sample::SpawnRequest>(Encoded(withEmpty)), withEmpty);
}

TEST(Serializer, PackedMessageIsItsIdThenItsBody) {
  NetworkWriter writer;
  WriteMessage(writer, sample::Ping{});
  const uint16_t id = MessageId<sample::Ping>();
  // The id goes low byte first, and `Ping` adds no body after it.
  EXPECT_EQ(writer.Take(), (Bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}));

  WriteMessage(writer, sample::SpawnRequest{"t", 1, ""});
  NetworkReader reader(writer.Data());
  EXPECT_EQ(ReadMessageId(reader), MessageId<sample::SpawnRequest>());
  EXPECT_EQ(ReadValue<sample::SpawnRequest>(reader), (sample::SpawnRequest{"t", 1, ""}));
}

}  // namespace
}  // namespace engine::net
