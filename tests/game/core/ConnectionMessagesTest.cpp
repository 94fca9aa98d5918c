/*
 * Pins the byte layout of the connection messages, so that a change to a field, its order or its
 * encoding shows up as a test failure. One table pairs each sample message with its expected
 * bytes, and three tests run over it: writing, reading back, and reading every shortened body. The
 * remaining tests cover null and empty tokens, the message id, the string length limit,
 * registration, and the count of ban days.
 */
#include "game/core/ConnectionMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/MessageRegistry.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"
#include "engine/net/WriteError.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;
using engine::net::NetworkReader;
using engine::net::NetworkWriter;

// Writes the fields alone, without the message id that WriteMessage puts in front.
template <typename T>
Bytes Body(const T& message) {
  NetworkWriter writer;
  engine::net::WriteValue(writer, message);
  return writer.Take();
}

// Bytes left over count as a failure, so a reader that skips a trailing field is caught even if
// the values it did read look right.
template <typename T>
T ReadBody(const Bytes& bytes) {
  NetworkReader reader(bytes);
  T message = engine::net::ReadValue<T>(reader);
  EXPECT_TRUE(reader.AtEnd()) << "left " << reader.Remaining() << " bytes";
  return message;
}

// Hides the message type behind functions, so that samples of different types fit in one table.
struct MessageCase {
  const char* name;
  Bytes body;
  std::function<Bytes()> write;
  // True when the decoded message equals the sample; it also reports leftover bytes through
  // ReadBody.
  std::function<bool(const Bytes&)> readsBack;
  // Only decodes, for bodies that are expected to throw.
  std::function<void(const Bytes&)> read;
};

// The lambdas hold the message by value, because the table outlives the arguments it was built
// from.
template <typename T>
MessageCase Case(const char* name, T message, Bytes body) {
  return {name, std::move(body), [message] { return Body(message); },
          [message](const Bytes& bytes) { return ReadBody<T>(bytes) == message; },
          [](const Bytes& bytes) {
            NetworkReader reader(bytes);
            (void)engine::net::ReadValue<T>(reader);
          }};
}

// A string is a two-byte length plus one, low byte first, then its characters: null is 00 00,
// empty is 01 00, and "d" is 02 00 64. Integers are zig-zag coded, so 3 becomes 06 and 1 becomes
// 02. The version 20250811 doubles to 40501622, or 76 01 6A 02 low byte first after the lead byte
// FB; its negative gives one less, hence 75.
std::vector<MessageCase> MessageCases() {
  return {
      // The connection version takes five bytes: a lead byte and four of its zig-zag number.
      Case("spawn with a null token",
           PlayerSpawnMessage{.Jwt = std::nullopt,
                              .ConnectionVersion = GameSettings::ConnectionVersion,
                              .DeviceInfo = "d"},
           {0x00, 0x00, 0xFB, 0x76, 0x01, 0x6A, 0x02, 0x02, 0x00, 0x64}),
      Case("spawn with an empty token and a negative version",
           PlayerSpawnMessage{.Jwt = "", .ConnectionVersion = -20'250'811, .DeviceInfo = ""},
           {0x01, 0x00, 0xFB, 0x75, 0x01, 0x6A, 0x02, 0x01, 0x00}),
      Case("spawn with a token",
           PlayerSpawnMessage{.Jwt = "e.y", .ConnectionVersion = 1, .DeviceInfo = "OS:x"},
           {0x04, 0x00, 0x65, 0x2E, 0x79, 0x02, 0x05, 0x00, 0x4F, 0x53, 0x3A, 0x78}),
      Case("connection failure", ConnectionFailureMessage{.ErrorMessage = "full"},
           {0x05, 0x00, 0x66, 0x75, 0x6C, 0x6C}),
      Case("banned", PlayerBannedMessage{.DaysLeft = 3, .Reason = "spam"},
           {0x06, 0x05, 0x00, 0x73, 0x70, 0x61, 0x6D}),
      Case("incorrect version",
           IncorrectVersionMessage{.RequiredVersion = GameSettings::ConnectionVersion},
           {0xFB, 0x76, 0x01, 0x6A, 0x02}),
      Case("other character online", PlayerAlreadyOnlineMessage{.PlayerName = "Ann"},
           {0x04, 0x00, 0x41, 0x6E, 0x6E}),
      Case("same character online", SamePlayerAlreadyOnlineMessage{}, {}),
  };
}

TEST(ConnectionMessages, BodiesAreTheFieldsInOrderAndNothingElse) {
  for (const MessageCase& c : MessageCases()) EXPECT_EQ(c.write(), c.body) << c.name;
}

TEST(ConnectionMessages, ReadBackWhatWasWritten) {
  for (const MessageCase& c : MessageCases()) EXPECT_TRUE(c.readsBack(c.write())) << c.name;
}

// Tries each length from zero up to one short of the full body; the seven bytes of the ban message
// give cuts of 0 to 6. The message without fields has no shorter form, so the inner loop skips it.
TEST(ConnectionMessages, RefuseEveryTruncatedBodyWithAReadError) {
  for (const MessageCase& c : MessageCases()) {
    for (std::size_t length = 0; length < c.body.size(); ++length) {
      const Bytes cut(c.body.begin(), c.body.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_THROW(c.read(cut), engine::net::ReadError) << c.name << " cut to " << length;
    }
  }
}

// A missing token and an empty one are different values, and the length prefix keeps them apart: 0
// for null, 1 for empty.
TEST(ConnectionMessages, SpawnTokenReadsBackNullOrEmptyAsSent) {
  EXPECT_EQ(ReadBody<PlayerSpawnMessage>(Body(PlayerSpawnMessage{.Jwt = std::nullopt})).Jwt,
            std::nullopt);
  EXPECT_EQ(ReadBody<PlayerSpawnMessage>(Body(PlayerSpawnMessage{.Jwt = ""})).Jwt, "");
}

TEST(ConnectionMessages, SamePlayerAlreadyOnlineIsTheMessageIdAlone) {
  NetworkWriter writer;
  engine::net::WriteMessage(writer, SamePlayerAlreadyOnlineMessage{});
  const uint16_t id = engine::net::MessageId<SamePlayerAlreadyOnlineMessage>();
  // With no fields to write, the output is the two-byte id, low byte first.
  EXPECT_EQ(writer.Take(), (Bytes{static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)}));
}

// The stored length is the size plus one and has to fit in 16 bits: 65534 is stored as 65535, the
// largest value, while 65535 would need 65536.
TEST(ConnectionMessages, AStringOverTheLimitCannotBeWritten) {
  NetworkWriter writer;
  EXPECT_NO_THROW(engine::net::WriteValue(
      writer, ConnectionFailureMessage{.ErrorMessage = std::string(65'534, 'x')}));
  EXPECT_THROW(engine::net::WriteValue(
                   writer, ConnectionFailureMessage{.ErrorMessage = std::string(65'535, 'x')}),
               engine::net::WriteError);
}

TEST(ConnectionMessages, RegistersAllSixUnderTheirNames) {
  engine::net::MessageRegistry registry;
  RegisterGameMessages(registry);
  const auto expectRegistered = [&](uint16_t id, std::string_view name) {
    EXPECT_EQ(registry.NameOf(id), name);
  };
  expectRegistered(engine::net::MessageId<PlayerSpawnMessage>(), "PlayerSpawnMessage");
  expectRegistered(engine::net::MessageId<ConnectionFailureMessage>(), "ConnectionFailureMessage");
  expectRegistered(engine::net::MessageId<PlayerBannedMessage>(), "PlayerBannedMessage");
  expectRegistered(engine::net::MessageId<IncorrectVersionMessage>(), "IncorrectVersionMessage");
  expectRegistered(engine::net::MessageId<PlayerAlreadyOnlineMessage>(),
                   "PlayerAlreadyOnlineMessage");
  expectRegistered(engine::net::MessageId<SamePlayerAlreadyOnlineMessage>(),
                   "SamePlayerAlreadyOnlineMessage");
}

// Carries the name of PlayerBannedMessage and nothing else; the test below relies on that being
// enough to claim the same id.
struct Impostor {
  static constexpr std::string_view kMessageName = "PlayerBannedMessage";
};

TEST(ConnectionMessages, RegistrationRefusesAMessageTheRegistryAlreadyGaveTheirId) {
  engine::net::MessageRegistry registry;
  // Registered first, so that the clash arises inside RegisterGameMessages, which must throw
  // rather than replace the entry.
  registry.Register<Impostor>();
  EXPECT_THROW(RegisterGameMessages(registry), std::logic_error);
}

// The current time is passed in, so the results do not depend on the clock.
TEST(ConnectionMessages, BanDaysLeftAreWholeDaysAndNeverNegative) {
  const engine::DateTime now(2025, 8, 11, 12, 0, 0);
  struct BanEnd {
    engine::DateTime end;
    int32_t daysLeft;
  };
  // Part days are cut off, not rounded: 23.99 hours gives 0 and 2.9 days gives 2. An end that is
  // now or already past gives 0, even 400 days back.
  const BanEnd cases[] = {
      {now.AddDays(-1), 0},      {now.AddDays(-400), 0}, {now, 0},
      {now.AddHours(23.99), 0},  {now.AddDays(1), 1},    {now.AddDays(2.9), 2},
      {now.AddDays(3650), 3650},
  };
  for (const auto& [end, daysLeft] : cases) {
    EXPECT_EQ(PlayerBannedMessage::DaysLeftUntil(end, now), daysLeft) << end.ToIsoString();
  }
}

}  // namespace
}  // namespace game
