/*
 * Feeds messages to a Batcher, flushes them into packets and reads those back with an Unbatcher,
 * comparing contents, packet sizes and timestamps. A packet is an 8-byte header that carries the
 * timestamp, then messages that each follow their length. With fragmenting switched on, a message
 * too big for one packet is cut into pieces, and a Reassembly that outlives the single packets
 * joins them again. The Unbatcher tests skip the Batcher and write packet bytes by hand, so that
 * broken lengths and misplaced pieces must end in a ReadError.
 */
#include "engine/net/Batcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/ReadError.h"
#include "engine/net/Unbatcher.h"

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Message(std::size_t size, uint8_t fill) { return Bytes(size, fill); }

// Neighbouring bytes differ, and i / 251 shifts the pattern as it goes on, so pieces joined in the
// wrong order or at the wrong offset change the result. Message repeats one value and would hide
// that.
Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + i / 251);
  return bytes;
}

struct Received {
  std::vector<double> timestamps;
  std::vector<Bytes> messages;
};

// Reads packets in the order given, with a new Unbatcher for each. The Reassembly is the only
// state carried from one packet to the next, so it must be the same object for the whole list.
// With null, a packet that holds a piece throws ReadError. There is one timestamp per packet, even
// when a packet completes no message.
Received Unbatch(const std::vector<Bytes>& packets, Reassembly* fragments = nullptr) {
  Received received;
  for (const Bytes& packet : packets) {
    Unbatcher unbatcher(packet, fragments);
    received.timestamps.push_back(unbatcher.Timestamp());
    while (auto message = unbatcher.Next())
      received.messages.emplace_back(message->begin(), message->end());
  }
  return received;
}

TEST(Batcher, OnePacketCarriesTheFramesMessagesInOrder) {
  Batcher batcher(1'200);
  const std::vector<Bytes> sent = {Message(2, 1), Message(1, 0), Message(300, 3), Message(240, 4)};
  for (const Bytes& message : sent) batcher.Add(message);
  const auto packets = batcher.Flush(1234.5);
  ASSERT_EQ(packets.size(), 1u);
  // Header, then 1-byte frames for up to 240 bytes and a 2-byte frame for 300.
  EXPECT_EQ(packets[0].size(), 8 + (1 + 2) + (1 + 1) + (2 + 300) + (1 + 240));
  const Received received = Unbatch(packets);
  EXPECT_EQ(received.messages, sent);
  EXPECT_EQ(received.timestamps, std::vector<double>{1234.5});
  EXPECT_TRUE(batcher.Empty());
  // A flush with nothing added gives no packet at all, not a packet with only a header.
  EXPECT_TRUE(batcher.Flush(0).empty());
}

TEST(Batcher, SplitsIntoPacketsNoBiggerThanTheMaximum) {
  constexpr std::size_t kMax = 100;
  Batcher batcher(kMax);
  // 8 + 3 x (1 + 29) = 98: three fit, a fourth does not; 8 + 1 + 91 fills a packet exactly.
  const std::vector<Bytes> sent = {Message(29, 1), Message(29, 2), Message(29, 3),
                                   Message(29, 4), Message(91, 5), Message(1, 6)};
  for (const Bytes& message : sent) batcher.Add(message);
  // The fourth message leaves its packet at 38 bytes, because the next needs 1 + 91 more and 130
  // is over 100. That one fills its packet to exactly 100, so the last message starts a fourth
  // packet of 8 + 1 + 1.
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
  // Fragmenting is off here, so the 500 bytes stay whole and the packet exceeds the maximum of
  // 100. The small messages around it are not packed in with it, which keeps the order.
  const std::vector<Bytes> sent = {Message(10, 1), Message(500, 2), Message(10, 3)};
  for (const Bytes& message : sent) batcher.Add(message);
  const auto packets = batcher.Flush(0);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[1].size(), 8 + 2 + 500u);
  EXPECT_EQ(Unbatch(packets).messages, sent);
}

TEST(Batcher, RefusesAMaximumWithNoRoomForMessages) {
  // 8 bytes of header and 1 of length leave nothing of 9, while 10 can carry a one-byte message.
  // With fragmenting on, even 20 is refused, since a piece needs more bytes in front of it than a
  // whole message does.
  EXPECT_THROW(Batcher(9), std::invalid_argument);
  EXPECT_NO_THROW(Batcher(10));
  EXPECT_THROW(Batcher(20, true), std::invalid_argument);
}

// Sizes around one packet's room (8 + 1 + 91 = 100), then many packets and the cap.
TEST(Batcher, FragmentsWhatOnePacketCannotHoldAndJoinsItAgain) {
  constexpr std::size_t kMax = 100;
  struct Case {
    std::size_t size;
    std::size_t packets;  // 0: not counted
  };
  // A piece spends 3 bytes at these small sizes: a zero, the whole message's size and the piece's
  // length. That leaves 100 - 8 - 3 = 89 bytes per packet, so 92 splits into 89 + 3 and 200 into
  // 89 + 89 + 22.
  const Case cases[] = {{90, 1}, {91, 1}, {92, 2}, {200, 3}, {40'000, 0}, {1024 * 1024, 0}};
  for (const auto& [size, packetCount] : cases) {
    Batcher batcher(kMax, true);
    const std::vector<Bytes> sent = {Pattern(size)};
    for (const Bytes& message : sent) ASSERT_TRUE(batcher.Add(message)) << size;
    const auto packets = batcher.Flush(3);
    for (const Bytes& packet : packets) EXPECT_LE(packet.size(), kMax) << size;
    if (packetCount != 0) {
      EXPECT_EQ(packets.size(), packetCount) << size;
    }
    Reassembly fragments(Batcher::kMaxFragmentedSize);
    const Received received = Unbatch(packets, &fragments);
    EXPECT_EQ(received.messages, sent) << size;
    // Nothing may stay half joined once the last packet has been read, or the next message on the
    // channel would be refused.
    EXPECT_FALSE(fragments.Pending()) << size;
  }
  Batcher batcher(kMax, true);
  // One byte over the cap, Add reports false and leaves the batch untouched, so no part of the
  // message can be flushed later.
  EXPECT_FALSE(batcher.Add(Message(Batcher::kMaxFragmentedSize + 1, 0)));
  EXPECT_TRUE(batcher.Empty());
}

TEST(Batcher, APieceMayStartInTheRoomLeftByEarlierMessages) {
  Batcher batcher(1'200, true);
  const std::vector<Bytes> sent = {Message(100, 1), Pattern(5'000), Message(3, 2)};
  for (const Bytes& message : sent) batcher.Add(message);
  // The first message takes the packet to 8 + 1 + 100 = 109 bytes, and the first piece of the big
  // one fills it up to 1,200. Four packets have 4 x 1,192 = 4,768 bytes of room, less than the
  // 5,103 bytes of content, so a fifth is needed.
  const auto packets = batcher.Flush(0);
  EXPECT_EQ(packets.size(), 5u);  // 5,105 bytes and 5 x 8 of headers fill just over 4 packets
  EXPECT_EQ(packets[0].size(), 1'200u);
  Reassembly fragments(Batcher::kMaxFragmentedSize);
  EXPECT_EQ(Unbatch(packets, &fragments).messages, sent);
}

// Packets handed over one by one: a frame after a bigger one holds only its own messages, byte
// for byte what a new batcher makes; what is added while the packets are handed over waits for
// the next flush.
TEST(Batcher, HandedOverPacketsAreWhatANewBatcherMakesAndWhatIsAddedMeanwhileWaits) {
  constexpr std::size_t kMax = 100;
  const std::vector<std::vector<Bytes>> frames = {
      {Message(60, 1), Message(60, 2), Message(60, 3), Message(60, 4)},
      {Message(5, 5)},
      {Pattern(300)},
      {Message(29, 6), Message(29, 7)},
  };
  // Lives through all frames, while a fresh batcher is made for each one. Bytes left over from a
  // longer frame would show up as a difference between the two.
  Batcher reused(kMax, true);
  for (std::size_t f = 0; f < frames.size(); ++f) {
    Batcher fresh(kMax, true);
    for (const Bytes& message : frames[f]) {
      reused.Add(message);
      fresh.Add(message);
    }
    std::vector<Bytes> handed;
    // The packets are copied inside the callback because they are compared only after the flush
    // has ended.
    reused.Flush(static_cast<double>(f), [&](std::span<const uint8_t> packet) {
      handed.emplace_back(packet.begin(), packet.end());
      reused.Add(Message(3, 9));  // comes in the next flush
    });
    const auto expected = fresh.Flush(static_cast<double>(f));
    EXPECT_EQ(handed, expected) << f;
    std::vector<Bytes> later;
    // The callback ran once per packet, so one three-byte message is expected for each. The flush
    // that checks them also empties the batcher, without which the next frame would start with
    // them and differ from the fresh one.
    for (std::size_t i = 0; i < expected.size(); ++i) later.push_back(Message(3, 9));
    EXPECT_EQ(Unbatch(reused.Flush(0)).messages, later) << f;
  }
}

TEST(Unbatcher, RefusesMalformedPackets) {
  const Bytes header(8, 0);
  auto withBody = [&](Bytes body) {
    Bytes packet = header;
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
  };
  EXPECT_THROW(Unbatcher(Bytes(7, 0)), ReadError);
  // A header alone is a valid packet with no messages; one byte less is refused by the
  // constructor.
  EXPECT_FALSE(Unbatcher(header).Next());

  struct Case {
    const char* what;
    Bytes packet;
  };
  // The first body promises 3 bytes and has 2. The second starts a longer length with 249 but ends
  // before it is complete. The third gives a length so large that adding it to a read position
  // could wrap around. The last has a good message first, so the error must come from the second
  // read.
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

TEST(Unbatcher, RefusesFragmentsOutOfPlaceOrOverTheLimit) {
  auto packet = [](Bytes body) {
    Bytes bytes(8, 0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
  };
  // In {0, 4, 2, 1, 2} the 0 marks a piece, 4 is the size of the whole message, 2 the length of
  // this piece, and 1, 2 are its bytes. The second piece repeats the size and brings 3, 4, which
  // completes the message.
  Reassembly joined(64);
  EXPECT_EQ(Unbatch({packet({0, 4, 2, 1, 2}), packet({0, 4, 2, 3, 4})}, &joined).messages,
            std::vector<Bytes>{Bytes({1, 2, 3, 4})});
  struct Case {
    const char* what;
    std::vector<Bytes> packets;
    bool reassembles;
  };
  // The limit is checked against the announced size, so 65 fails on the first piece although only
  // 2 bytes came. In the two-packet cases the first piece is good and leaves 2 of 4 bytes open;
  // then come 3 bytes, a piece that announces 5, or a whole message, and each of these is refused.
  const Case cases[] = {
      {"on a channel without pieces", {packet({0, 4, 2, 1, 2})}, false},
      {"over the limit", {packet({0, 65, 2, 1, 2})}, true},
      {"of no size", {packet({0, 0, 1, 1})}, true},
      {"an empty piece", {packet({0, 4, 0})}, true},
      {"a piece past its message", {packet({0, 4, 2, 1, 2}), packet({0, 4, 3, 3, 4, 5})}, true},
      {"a piece of another message", {packet({0, 4, 2, 1, 2}), packet({0, 5, 2, 3, 4})}, true},
      {"a message between pieces", {packet({0, 4, 2, 1, 2}), packet({2, 7, 7})}, true},
      {"a piece past the packet", {packet({0, 4, 3, 1, 2})}, true},
  };
  for (const auto& [what, packets, reassembles] : cases) {
    // New for each case, so that a half-joined message from one case cannot cause the error
    // expected of the next.
    Reassembly fragments(64);
    EXPECT_THROW(Unbatch(packets, reassembles ? &fragments : nullptr), ReadError) << what;
  }
}

}  // namespace
}  // namespace engine::net
