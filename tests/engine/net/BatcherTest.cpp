#include "engine/net/Batcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/net/ReadError.h"
#include "engine/net/Unbatcher.h"

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(std::size_t size, uint8_t fill) { return Bytes(size, fill); }

struct Received {
  std::vector<double> timestamps;
  std::vector<Bytes> messages;
};

Received Unbatch(const std::vector<Bytes>& packets) {
  Received received;
  for (const Bytes& packet : packets) {
    Unbatcher unbatcher(packet);
    received.timestamps.push_back(unbatcher.Timestamp());
    while (auto message = unbatcher.Next())
      received.messages.emplace_back(message->begin(), message->end());
  }
  return received;
}

TEST(Batcher, OnePacketCarriesTheFramesMessagesInOrder) {
  Batcher batcher(1'200);
  const std::vector<Bytes> sent = {Message(2, 1), Message(0, 0), Message(300, 3), Message(240, 4)};
  for (const Bytes& message : sent) batcher.Add(message);
  const auto packets = batcher.Flush(1234.5);
  ASSERT_EQ(packets.size(), 1u);
  // Header, then 1-byte frames for up to 240 bytes and a 2-byte frame for 300.
  EXPECT_EQ(packets[0].size(), 8 + (1 + 2) + (1 + 0) + (2 + 300) + (1 + 240));
  const Received received = Unbatch(packets);
  EXPECT_EQ(received.messages, sent);
  EXPECT_EQ(received.timestamps, std::vector<double>{1234.5});
  EXPECT_TRUE(batcher.Empty());
  EXPECT_TRUE(batcher.Flush(0).empty());
}

TEST(Batcher, SplitsIntoPacketsNoBiggerThanTheMaximum) {
  constexpr std::size_t kMax = 100;
  Batcher batcher(kMax);
  // 8 + 3 x (1 + 29) = 98: three fit, a fourth does not; 8 + 1 + 91 fills a packet exactly.
  const std::vector<Bytes> sent = {Message(29, 1), Message(29, 2), Message(29, 3),
                                   Message(29, 4), Message(91, 5), Message(1, 6)};
  for (const Bytes& message : sent) batcher.Add(message);
  const auto packets = batcher.Flush(7);
  std::vector<std::size_t> sizes;
  for (const Bytes& packet : packets) sizes.push_back(packet.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{98, 8 + 30, 100, 8 + 2}));
  const Received received = Unbatch(packets);
  EXPECT_EQ(received.messages, sent);
  EXPECT_EQ(received.timestamps, (std::vector<double>{7, 7, 7, 7}));
}

TEST(Batcher, OversizedMessageGoesAloneInItsOwnPacket) {
  Batcher batcher(100);
  const std::vector<Bytes> sent = {Message(10, 1), Message(500, 2), Message(10, 3)};
  for (const Bytes& message : sent) batcher.Add(message);
  const auto packets = batcher.Flush(0);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[1].size(), 8 + 2 + 500u);
  EXPECT_EQ(Unbatch(packets).messages, sent);
}

TEST(Batcher, RefusesAMaximumWithNoRoomForMessages) {
  EXPECT_THROW(Batcher(9), std::invalid_argument);
  EXPECT_NO_THROW(Batcher(10));
}

TEST(Unbatcher, RefusesMalformedPackets) {
  const Bytes header(8, 0);
  auto withBody = [&](Bytes body) {
    Bytes packet = header;
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
  };
  EXPECT_THROW(Unbatcher(Bytes(7, 0)), ReadError);
  EXPECT_FALSE(Unbatcher(header).Next());

  struct Case {
    const char* what;
    Bytes packet;
  };
  const Case cases[] = {
      {"frame past the end", withBody({3, 1, 2})},
      {"frame length cut", withBody({249, 0})},
      {"huge frame length", withBody({255, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
      {"second frame past the end", withBody({1, 9, 2, 1})},
  };
  for (const auto& [what, packet] : cases) {
    EXPECT_THROW(
        {
          Unbatcher unbatcher(packet);
          while (unbatcher.Next()) {
          }
        },
        ReadError)
        << what;
  }
}

}  // namespace
}  // namespace engine::net
