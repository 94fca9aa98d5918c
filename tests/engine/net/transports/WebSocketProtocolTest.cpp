/*
 * Feeds hand-built client frames to the WebSocket frame reader and checks what reaches the
 * handlers, or the close code it gives up with, and then checks the answer to an upgrade request.
 * No socket is involved: a test builds a byte stream, passes it to Feed whole or in pieces, and
 * looks at the result.
 */
#include "engine/net/transports/websocket/WebSocketProtocol.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace websocket = engine::net::websocket;
using Bytes = std::vector<uint8_t>;

namespace {

// A masked client frame, in whichever length encoding the size needs.
Bytes ClientFrame(uint8_t first, const Bytes& payload) {
  // The first byte holds the final-fragment bit, the reserved bits and the opcode: 0x82 is a whole
  // binary message, 0x02 begins one, 0x80 ends it, and 0x89 is a ping.
  Bytes frame{first};
  const uint64_t size = payload.size();
  // Bit 0x80 of the second byte says that a mask follows. The other seven hold sizes up to 125;
  // 126 announces two length bytes and 127 eight, high byte first. So 65535 becomes 126, FF FF,
  // and 65536 needs the long form.
  if (size < 126) {
    frame.push_back(static_cast<uint8_t>(0x80 | size));
  } else if (size <= 0xFFFF) {
    frame.insert(frame.end(),
                 {0x80 | 126, static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
  } else {
    frame.push_back(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8)
      frame.push_back(static_cast<uint8_t>(size >> shift));
  }
  const uint8_t mask[4] = {0xA1, 0x07, 0x5C, 0xF0};
  frame.insert(frame.end(), mask, mask + 4);
  for (std::size_t i = 0; i < payload.size(); ++i) frame.push_back(payload[i] ^ mask[i % 4]);
  return frame;
}

// Sizes at the edges of the three length encodings, the message split into fragments at random,
// the stream cut into reads at random.
TEST(WebSocketFrameReader, ReassemblesMessagesOfEveryLengthEncodingFromAnyCut) {
  // A fixed seed gives the same cuts on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::size_t sizes[] = {0, 1, 125, 126, 127, 128, 255, 256, 65535, 65536, 70000};
  Bytes stream;
  std::vector<Bytes> sent;
  for (std::size_t size : sizes) {
    Bytes message(size);
    for (auto& b : message) b = static_cast<uint8_t>(random());
    sent.push_back(message);
    // A cut of 0, the sole outcome for sizes 0 and 1, means one whole frame. Any other cut lies
    // between 1 and size - 1 and leaves both fragments non-empty.
    const std::size_t cut = size == 0 ? 0 : random() % size;
    if (cut == 0) {
      const Bytes whole = ClientFrame(0x82, message);
      stream.insert(stream.end(), whole.begin(), whole.end());
      continue;
    }
    const Bytes first = ClientFrame(0x02, Bytes(message.begin(), message.begin() + cut));
    // A control frame may stand between two fragments, and must not disturb the message being
    // collected.
    const Bytes ping = ClientFrame(0x89, {1, 2});
    const Bytes rest = ClientFrame(0x80, Bytes(message.begin() + cut, message.end()));
    for (const Bytes* part : {&first, &ping, &rest})
      stream.insert(stream.end(), part->begin(), part->end());
  }

  // The limit equals the largest message, so a message of exactly the limit has to pass.
  websocket::FrameReader reader(70000);
  std::vector<Bytes> received;
  int pings = 0;
  websocket::FrameReader::Handlers handlers;
  handlers.message = [&](std::span<const uint8_t> m) {
    received.emplace_back(m.begin(), m.end());
    return true;
  };
  handlers.ping = [&](std::span<const uint8_t>) { ++pings; };
  for (std::size_t at = 0; at < stream.size();) {
    // Reads of 1 to 3000 bytes can end inside a header, a mask or a payload, so the reader must
    // keep its state between calls.
    const std::size_t n = std::min<std::size_t>(stream.size() - at, 1 + random() % 3000);
    ASSERT_TRUE(reader.Feed(std::span(stream.data() + at, n), handlers)) << reader.error();
    at += n;
  }
  EXPECT_EQ(received, sent);
  // Guards the test itself: without a ping, no message would have been fragmented.
  EXPECT_GT(pings, 0);
}

TEST(WebSocketFrameReader, CountsTheLimitOverAllFragmentsOfAMessage) {
  websocket::FrameReader reader(100);
  // Each fragment of 60 bytes is under the limit of 100; their sum of 120 is not.
  Bytes stream = ClientFrame(0x02, Bytes(60, 1));
  const Bytes rest = ClientFrame(0x80, Bytes(60, 2));
  stream.insert(stream.end(), rest.begin(), rest.end());
  EXPECT_FALSE(reader.Feed(stream, {}));
  EXPECT_EQ(reader.closeCode(), websocket::kCloseTooBig);
}

// Each fault ends the stream with the code the close frame is to carry.
TEST(WebSocketFrameReader, RefusesMalformedFramesWithTheirCloseCode) {
  // Clears the mask bit and removes the four key bytes at offsets 2 to 5, which leaves a
  // well-formed frame whose one fault is the missing mask.
  Bytes unmasked = ClientFrame(0x82, {0, 1, 2});
  unmasked[1] &= 0x7F;
  unmasked.erase(unmasked.begin() + 2, unmasked.begin() + 6);
  const struct {
    const char* name;
    Bytes stream;
    uint16_t code;
  } cases[] = {
      {"unmasked", unmasked, websocket::kCloseProtocolError},
      {"close of one byte", ClientFrame(0x88, {0x03}), websocket::kCloseProtocolError},
      {"reserved bits", ClientFrame(0xC2, {1}), websocket::kCloseProtocolError},
      {"text", ClientFrame(0x81, {'a'}), websocket::kCloseUnsupportedData},
      {"long ping", ClientFrame(0x89, Bytes(126, 1)), websocket::kCloseProtocolError},
      {"lone continuation", ClientFrame(0x80, {1}), websocket::kCloseProtocolError},
  };
  for (const auto& c : cases) {
    websocket::FrameReader reader(100);
    EXPECT_FALSE(reader.Feed(c.stream, {})) << c.name;
    EXPECT_EQ(reader.closeCode(), c.code) << c.name;
  }
  // A close with a code is the peer's goodbye, not a fault.
  websocket::FrameReader reader(100);
  uint16_t closed = 0;
  websocket::FrameReader::Handlers handlers;
  handlers.close = [&](uint16_t code) { closed = code; };
  // 0x03E8 is 1000, the normal close. Feed returns false here too, so the empty error is what
  // tells a goodbye from a fault.
  EXPECT_FALSE(reader.Feed(ClientFrame(0x88, {0x03, 0xE8}), handlers));
  EXPECT_EQ(closed, websocket::kCloseNormal);
  EXPECT_TRUE(reader.error().empty());
}

TEST(WebSocketHandshake, AnswersWithTheKeyAndTheOfferedProtocol) {
  const std::string request =
      "GET /chat HTTP/1.1\r\nHost: server\r\nUpgrade: WebSocket\r\nConnection: keep-alive, "
      "Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Protocol: "
      "emberveil, other\r\nSec-WebSocket-Version: 13\r\n\r\n";
  // The consumed count has to stop at the blank line, because the bytes after it already belong to
  // the frame stream.
  const auto handshake = websocket::ReadHandshake(request + "first frame bytes");
  ASSERT_EQ(handshake.status, websocket::Handshake::Status::Accepted) << handshake.error;
  EXPECT_EQ(handshake.consumed, request.size());
  EXPECT_NE(handshake.response.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"),
            std::string::npos);
  EXPECT_NE(handshake.response.find("Sec-WebSocket-Protocol: emberveil\r\n"), std::string::npos);
  // The blank line is missing, which means that more has to be read and is not an error.
  EXPECT_EQ(websocket::ReadHandshake("GET / HTTP/1.1\r\nUpgrade: websocket\r\n").status,
            websocket::Handshake::Status::Incomplete);
}

}  // namespace
