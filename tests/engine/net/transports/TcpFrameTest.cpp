/*
 * Pins the byte layout of a TCP frame, then checks that TcpFrameReader recovers the same packets
 * and channels whatever the sizes of the pieces it is fed.
 */
#include <gtest/gtest.h>

#include "engine/net/transports/tcp/TcpFrame.h"

using engine::net::EncodeTcpFrame;
using engine::net::TcpFrameReader;

namespace {

// The length counts the channel byte but not itself: 300 bytes of packet give 301, or 0x012d, sent
// as 2d 01 00 00. With the four length bytes the frame is 305 long.
TEST(TcpFrame, IsALittleEndianLengthThenTheChannelThenThePacket) {
  const std::vector<uint8_t> packet(300, 0xab);
  const auto frame = EncodeTcpFrame(packet, 1);
  ASSERT_EQ(frame.size(), 305u);
  EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 5),
            (std::vector<uint8_t>{0x2d, 0x01, 0, 0, 1}));
  EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 5, frame.end()), packet);
}

TEST(TcpFrameReader, ReassemblesFramesHoweverTheStreamIsCut) {
  std::vector<uint8_t> stream;
  // The empty packet still has a length of 1 for its channel, so it must be delivered, whereas the
  // keep-alive's zero length must not produce a packet.
  const std::vector<std::vector<uint8_t>> packets = {{1, 2, 3}, {}, std::vector<uint8_t>(700, 9)};
  for (std::size_t i = 0; i < packets.size(); ++i) {
    const auto frame = EncodeTcpFrame(packets[i], static_cast<int>(i % 2));
    stream.insert(stream.end(), frame.begin(), frame.end());
    if (i == 0) stream.insert(stream.end(), 4, 0);  // a keep-alive between them
  }
  for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                          std::size_t{7}, std::size_t{64}, stream.size()}) {
    SCOPED_TRACE(cut);
    // Each cut size starts with a new reader, so no partial frame carries over from the previous
    // one.
    TcpFrameReader reader(1024);
    std::vector<std::pair<std::vector<uint8_t>, int>> got;
    for (std::size_t at = 0; at < stream.size(); at += cut) {
      const auto piece = std::span(stream).subspan(at, std::min(cut, stream.size() - at));
      ASSERT_TRUE(reader.Feed(piece, [&](std::span<const uint8_t> p, int channel) {
        got.emplace_back(std::vector<uint8_t>(p.begin(), p.end()), channel);
        return true;
      }));
    }
    ASSERT_EQ(got.size(), packets.size());
    for (std::size_t i = 0; i < packets.size(); ++i) {
      EXPECT_EQ(got[i].first, packets[i]);
      EXPECT_EQ(got[i].second, static_cast<int>(i % 2));
    }
  }
}

}  // namespace
