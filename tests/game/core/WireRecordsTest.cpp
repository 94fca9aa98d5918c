/*
 * Pins down the byte layout of the records and enumerations sent between server and client. One
 * table pairs record values with their exact bytes, and three tests walk it: writing must give
 * those bytes, reading must give the value back, and a shortened input must throw. Further tests
 * cover what a table of bytes shows poorly, such as null against empty lists, the precision of
 * times and doubles, and lists of records. The last part runs the same numbers through the
 * enumeration types listed there.
 */
#include "game/core/WireRecords.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;
using engine::net::NetworkReader;
using engine::net::NetworkWriter;

template <typename T>
Bytes Encode(const T& value) {
  NetworkWriter writer;
  engine::net::WriteValue(writer, value);
  return writer.Take();
}

// Reads one value and insists that it used every byte: a reader that stops early or reads on
// would shift every field after it.
template <typename T>
T DecodeWhole(const Bytes& bytes) {
  NetworkReader reader(bytes);
  T value = engine::net::ReadValue<T>(reader);
  // Reported without stopping, so the value is still returned and compared by the caller.
  EXPECT_TRUE(reader.AtEnd()) << "left " << reader.Remaining() << " bytes";
  return value;
}

// The first three groups are written with their bytes reversed (00112233 becomes 33 22 11 00), and
// the last eight bytes keep their order. Distinct bytes make a swap visible.
const engine::Guid kGuid = engine::Guid::Parse("00112233-4455-6677-8899-aabbccddeeff");
// A macro, because an array cannot be spliced into the middle of a braced list of bytes.
#define GUID_BYTES \
  0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF

// One record value with its exact encoding; the checks are type-erased so that one table holds
// every record.
struct RecordCase {
  const char* name;
  Bytes expected;
  std::function<Bytes()> encode;
  std::function<bool(const Bytes&)> decodesBack;  // reads the bytes and compares with the value
  // Reads and drops the value; used where the reader is expected to throw.
  std::function<void(const Bytes&)> decode;
};

// The value is copied into the closures, so they stay usable after this call. The type T is known
// only here; afterwards the table sees plain functions over bytes.
template <typename T>
RecordCase Case(const char* name, T value, Bytes expected) {
  return {name, std::move(expected), [value] { return Encode(value); },
          [value](const Bytes& bytes) { return DecodeWhole<T>(bytes) == value; },
          [](const Bytes& bytes) {
            NetworkReader reader(bytes);
            (void)engine::net::ReadValue<T>(reader);
          }};
}

// Signed numbers are zig-zagged first (n becomes 2n, or -2n - 1 when negative) and then written in
// as few bytes as their size needs. Up to 240 takes one byte; up to 2287 takes two, so 300 becomes
// 600, and 600 - 240 = 360 = 1 * 256 + 104 gives F2 68. Up to 67823 follows F9 as a big-endian
// offset from 2288. Larger ones follow a byte from FA to FF, for three to eight little-endian
// bytes. Several quantities sit on these borders: 120, 121, 1144 and 33,912 become 240, 242, 2288
// and 67,824.
std::vector<RecordCase> RecordCases() {
  // Strings begin with a two-byte little-endian count of their UTF-8 bytes plus one, so an empty
  // one is 01 00 and "Al" starts with 03 00. Lists use the same plus-one rule with a
  // variable-length count: 00 is null, 01 is empty, 03 is two elements. An optional party has a
  // leading 00 or 01 for its presence. Party and net ids are unsigned and skip the zig-zag, so 300
  // is F1 3C. A kill time is a double counting days from 30 December 1899; noon on 11 August 2025
  // is 45880.5.
  return {
      Case("PlayerAttribute",
           PlayerAttribute{.AttributeType = AttributeType::Magic, .Experience = 300, .Level = -2},
           {0x06, 0xF2, 0x68, 0x03}),
      Case("InputChatMessage",
           InputChatMessage{.FromId = "7", .Content = "h\xC3\xA9", .Channel = ChatChannel::Guild},
           {0x02, 0x00, 0x37, 0x04, 0x00, 0x68, 0xC3, 0xA9, 0x0A}),
      Case("ChatMessage",
           ChatMessage{.FromId = "",
                       .FromName = "Al",
                       .FromLevel = 120,
                       .Timestamp = 0.1,
                       .Content = "hi",
                       .Channel = ChatChannel::Party},
           {0x01, 0x00, 0x03, 0x00, 0x41, 0x6C, 0xF0, 0x9A, 0x99, 0x99,
            0x99, 0x99, 0x99, 0xB9, 0x3F, 0x03, 0x00, 0x68, 0x69, 0x06}),
      Case("PlayerHunting",
           PlayerHunting{.Progress = 121, .RewardCollected = true, .RepeatCooldown = -1},
           {0xF1, 0x02, 0x01, 0x01}),
      Case("PlayerInventoryItem",
           PlayerInventoryItem{.Id = kGuid,
                               .ItemId = ItemIdentifier::GoldCoin,
                               .StarRankId = StarRankIdentifier::FiveStars,
                               .Quantity = 1000,
                               .Level = 1,
                               .Experience = 5'000'000'000,
                               .Timestamp = std::numeric_limits<int64_t>::min(),
                               .Equipped = true,
                               .LastUseTime = 12345.678},
           {GUID_BYTES, 0x1C, 0x0A, 0xF7, 0xE0, 0x02, 0xFC, 0x00, 0xE4, 0x0B,
            0x54,       0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF,       0x01, 0x58, 0x39, 0xB4, 0xC8, 0xD6, 0x1C, 0xC8, 0x40}),
      Case("PlayerStorageItem",
           PlayerStorageItem{.Id = kGuid,
                             .ItemId = ItemIdentifier::StarterTeleportScroll,
                             .StarRankId = StarRankIdentifier::None,
                             .Quantity = 33'912,
                             .Level = 0,
                             .Experience = -1},
           {GUID_BYTES, 0xF2, 0xE8, 0x00, 0xFA, 0xF0, 0x08, 0x01, 0x00, 0x01}),
      Case("TradeItem",
           TradeItem{.Id = kGuid,
                     .ItemId = ItemIdentifier::Sword,
                     .StarRankId = StarRankIdentifier::OneStar,
                     .Quantity = 1144,
                     .Level = 2,
                     .Experience = 0},
           {GUID_BYTES, 0x64, 0x02, 0xF9, 0x00, 0x00, 0x04, 0x00}),
      Case("MarketItem",
           MarketItem{.ItemId = ItemIdentifier::OldBlade,
                      .StarRankId = StarRankIdentifier::TwoStars,
                      .Quantity = 3,
                      .Price = std::numeric_limits<int32_t>::max(),
                      .Level = std::numeric_limits<int32_t>::min(),
                      .Experience = std::numeric_limits<int64_t>::max()},
           {0x0E, 0x04, 0x06, 0xFB, 0xFE, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
      Case("Loot with numbers that name no member",
           Loot{.ItemId = static_cast<ItemIdentifier>(9999),
                .StarRankId = static_cast<StarRankIdentifier>(6),
                .Quantity = 1},
           {0xF9, 0x45, 0x2E, 0x0C, 0x02}),
      Case("KillData",
           KillData{.VictimName = "Rat",
                    .VictimLevel = 5,
                    .Unjustified = true,
                    .KillTime = engine::DateTime(2025, 8, 11, 12, 0, 0)},
           {0x04, 0x00, 0x52, 0x61, 0x74, 0x0A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x67, 0xE6,
            0x40}),
      Case("VipContact",
           VipContact{.ContactName = "Bo", .ContactPlayerId = 42, .Muted = false, .Online = true},
           {0x03, 0x00, 0x42, 0x6F, 0x54, 0x00, 0x01}),
      Case("no party", std::optional<PartyUIData>(), {0x00}),
      Case("party without members",
           std::optional<PartyUIData>(PartyUIData{.PartyId = 7,
                                                  .OnlyLeaderInvites = true,
                                                  .OnlyLeaderKicks = false,
                                                  .LeaderNetId = 300,
                                                  .MembersNetId = std::vector<uint32_t>{}}),
           {0x01, 0x07, 0x01, 0x00, 0xF1, 0x3C, 0x01}),
      Case("party with a null member list",
           std::optional<PartyUIData>(PartyUIData{.PartyId = 7,
                                                  .OnlyLeaderInvites = true,
                                                  .OnlyLeaderKicks = false,
                                                  .LeaderNetId = 300,
                                                  .MembersNetId = std::nullopt}),
           {0x01, 0x07, 0x01, 0x00, 0xF1, 0x3C, 0x00}),
      Case("party with members",
           std::optional<PartyUIData>(PartyUIData{.PartyId = 241,
                                                  .OnlyLeaderInvites = false,
                                                  .OnlyLeaderKicks = true,
                                                  .LeaderNetId = 1,
                                                  .MembersNetId = std::vector<uint32_t>{1, 241}}),
           {0x01, 0xF1, 0x01, 0x00, 0x01, 0x01, 0x03, 0x01, 0xF1, 0x01}),
      Case("string array", std::vector<std::string>{"a", ""}, {0x03, 0x02, 0x00, 0x61, 0x01, 0x00}),
      Case("null string array", std::optional<std::vector<std::string>>(), {0x00}),
  };
}

TEST(WireRecords, WriteTheirFieldsInOrderAndKind) {
  // Compares against fixed bytes, since a writer and a reader that share the same mistake would
  // still agree with each other.
  for (const RecordCase& c : RecordCases()) {
    EXPECT_EQ(c.encode(), c.expected) << c.name;
  }
}

TEST(WireRecords, ReadBackWhatWasWritten) {
  for (const RecordCase& c : RecordCases()) {
    EXPECT_TRUE(c.decodesBack(c.encode())) << c.name;
  }
}

TEST(WireRecords, RefuseEveryTruncationWithAReadError) {
  for (const RecordCase& c : RecordCases()) {
    // Runs from the empty input to one byte short of the whole, so no proper beginning of a record
    // may pass for a complete one. That holds because counts and number sizes are announced before
    // the bytes they cover.
    for (std::size_t length = 0; length < c.expected.size(); ++length) {
      const Bytes cut(c.expected.begin(), c.expected.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_THROW(c.decode(cut), engine::net::ReadError) << c.name << " cut to " << length;
    }
  }
}

TEST(WireRecords, PartyMemberListKeepsNullApartFromEmpty) {
  const PartyUIData empty{.MembersNetId = std::vector<uint32_t>{}};
  const PartyUIData null{.MembersNetId = std::nullopt};
  // The two lists differ in a single byte, 01 for empty and 00 for null, and reading must not
  // merge them.
  EXPECT_EQ(DecodeWhole<std::optional<PartyUIData>>(Encode(std::optional(empty)))->MembersNetId,
            std::vector<uint32_t>{});
  EXPECT_EQ(DecodeWhole<std::optional<PartyUIData>>(Encode(std::optional(null)))->MembersNetId,
            std::nullopt);
}

TEST(WireRecords, KillTimeKeepsTheMillisecondAndLosesTheKind) {
  // A tick is 100 nanoseconds, so 9,999 of them are one short of a millisecond. Rounding would
  // give 988; the expected 987 shows that the rest is cut off.
  const engine::DateTime utc =
      engine::DateTime(2025, 8, 11, 23, 59, 59, 987, engine::DateTimeKind::Utc).AddTicks(9'999);
  const KillData read = DecodeWhole<KillData>(Encode(KillData{.KillTime = utc}));
  EXPECT_EQ(read.KillTime.Ticks(), engine::DateTime(2025, 8, 11, 23, 59, 59, 987).Ticks());
  // The double on the wire holds only the day count and has no room for the kind, so Utc comes
  // back as Unspecified.
  EXPECT_EQ(read.KillTime.Kind(), engine::DateTimeKind::Unspecified);
}

// The values go through two records, as a chat timestamp and as an item's last use time. The list
// includes the smallest denormal, the largest finite double and an infinity, which a detour
// through text or float could change.
TEST(WireRecords, DoublesSurviveBitForBit) {
  const double values[] = {0.1,
                           -0.0,
                           45'880.123456789,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    const auto chat = DecodeWhole<ChatMessage>(Encode(ChatMessage{.Timestamp = value}));
    const auto item =
        DecodeWhole<PlayerInventoryItem>(Encode(PlayerInventoryItem{.LastUseTime = value}));
    // Compared as bits, because == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(chat.Timestamp), std::bit_cast<uint64_t>(value)) << value;
    EXPECT_EQ(std::bit_cast<uint64_t>(item.LastUseTime), std::bit_cast<uint64_t>(value)) << value;
  }
}

TEST(WireRecords, RecordListsCarryEveryElementInOrder) {
  // The two items differ in several fields, so a swapped order or a field read out of place breaks
  // the comparison. Fields not named here keep their defaults.
  const std::vector<MarketItem> market = {
      {.ItemId = ItemIdentifier::Gem, .Quantity = 2, .Price = 50},
      {.ItemId = ItemIdentifier::Bow, .StarRankId = StarRankIdentifier::ThreeStars, .Price = 900},
  };
  EXPECT_EQ(DecodeWhole<std::vector<MarketItem>>(Encode(market)), market);
}

// Every enumeration the records and calls carry goes through the generic enumeration writer as
// a zig-zag 32-bit number, members or not.
template <typename E>
class WireEnumeration : public ::testing::Test {};

using CarriedEnumerations =
    ::testing::Types<ItemIdentifier, StarRankIdentifier, AbilityIdentifier, EffectIdentifier,
                     ConditionIdentifier, MonsterIdentifier, NpcIdentifier, PetIdentifier,
                     ConditionState, AbilityState, AnimationType, AttributeType, ChatChannel,
                     ChestIdentifier, CombatMode, GuildRole, HuntIdentifier, GameShopType,
                     PlayerClassIdentifier, PlayerType, Direction, SkullStatus, ServerType,
                     QuestIdentifier, SigilIdentifier, Gender, TitleIdentifier, OutfitIdentifier,
                     ProjectileIdentifier>;
// Makes one run of the test below for each listed type; a new enumeration has to be added to the
// list above to be covered.
TYPED_TEST_SUITE(WireEnumeration, CarriedEnumerations);

TYPED_TEST(WireEnumeration, TravelsAsAZigZagNumberWhetherOrNotItNamesAMember) {
  // With int32_t fixed as the underlying type, casting any 32-bit number to the enumeration is
  // well defined, so the unnamed values below are legitimate.
  static_assert(std::is_same_v<std::underlying_type_t<TypeParam>, int32_t>);
  struct NumberBytes {
    int32_t number;
    Bytes bytes;
  };
  // The rows include short and long forms: 12,345 becomes 24,690, and 24,690 - 2288 = 22,402 =
  // 0x5782 follows F9. The largest and smallest numbers become FFFFFFFE and FFFFFFFF, written low
  // byte first after FB.
  const NumberBytes cases[] = {
      {0, {0x00}},
      {-1, {0x01}},
      {12'345, {0xF9, 0x57, 0x82}},
      {std::numeric_limits<int32_t>::max(), {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<int32_t>::min(), {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& [number, bytes] : cases) {
    const auto value = static_cast<TypeParam>(number);
    EXPECT_EQ(Encode(value), bytes) << number;
    // A number without a named member must come back unchanged; the reader neither refuses it nor
    // replaces it.
    EXPECT_EQ(DecodeWhole<TypeParam>(bytes), value) << number;
  }
}

}  // namespace
}  // namespace game
