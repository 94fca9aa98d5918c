/*
 * Exercises the TCP server transport where two well-behaved ends would not take it: malformed
 * frames, a peer that stops reading, and a port already taken. RawPeer is a bare blocking socket,
 * so a test controls exactly which bytes arrive and can leave the server's output unread. The
 * server is stepped through EarlyUpdate until the expected event shows up, and the captured log
 * then tells whether it happened for the expected reason.
 */
#include <gtest/gtest.h>

#define ASIO_STANDALONE
#include <asio.hpp>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/TcpFrame.h"
#include "tests/engine/net/transports/LoopbackHarness.h"

using testing_support::LinkLimits;
using testing_support::RecordingServer;
using testing_support::TransportKind;

namespace {

// A hand-driven peer that writes whatever bytes it is given and reads nothing.
struct RawPeer {
  // The buffer size is set between open and connect because TCP settles its window scaling during
  // the handshake. Zero keeps the system's default.
  explicit RawPeer(uint16_t port, int receiveBuffer = 0) : socket(context) {
    socket.open(asio::ip::tcp::v4());
    if (receiveBuffer) socket.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
    socket.connect({asio::ip::address_v4::loopback(), port});
  }
  // Blocks until all the bytes are handed to the system, and throws if the connection fails.
  void Write(const std::vector<uint8_t>& bytes) { asio::write(socket, asio::buffer(bytes)); }

  asio::io_context context;
  asio::ip::tcp::socket socket;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<uint8_t> Frame(std::string_view text, int channel = 0) {
  return engine::net::EncodeTcpFrame(std::vector<uint8_t>(text.begin(), text.end()), channel);
}

TEST(TcpServerTransport, ReadsFramesFromTheWireAndDropsMalformedOnes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> packets;
    const char* dropLog;  // null: the link stays
  };
  const std::vector<uint8_t> keepAlive = engine::net::EncodeTcpKeepAlive();
  // Lengths include the channel byte. In the unknown channel row, 2 covers the channel 7 and 'x'.
  // In the last row 02 04 is 0x0402, or 1026, which leaves a packet of 1025 bytes, one over the
  // limit of 1024.
  const std::vector<Case> cases = {
      {"keep-alives are skipped",
       Concat({keepAlive, Frame("hi", 1), keepAlive, Frame("yo")}),
       {"hi", "yo"},
       nullptr},
      {"unknown channel", Concat({Frame("ok"), {2, 0, 0, 0, 7, 'x'}}), {"ok"}, "unknown channel 7"},
      // Refused on the length alone: the sender never has to deliver the body.
      {"huge length", {0xff, 0xff, 0xff, 0xff}, {}, "exceeds the maximum of 1024"},
      {"one past the maximum", {0x02, 0x04, 0, 0, 0}, {}, "frame of 1025 bytes exceeds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    LinkLimits limits;
    limits.maxMessageSize = 1024;
    RecordingServer server(TransportKind::Tcp, limits);
    ASSERT_TRUE(server.transport->Start());
    RawPeer peer(server.Port());
    peer.Write(c.bytes);
    auto update = [&] { server.transport->EarlyUpdate(); };
    if (c.dropLog) {
      ASSERT_TRUE(
          testing_support::PollUntil([&] { return !server.disconnected.empty(); }, {update}));
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.dropLog));
    } else {
      ASSERT_TRUE(testing_support::PollUntil(
          [&] { return server.received.size() >= c.packets.size(); }, {update}));
      EXPECT_TRUE(server.disconnected.empty());
    }
    // The wait above accepts more packets than expected, so the exact count is checked here. It
    // also shows that a good frame ahead of a bad one is still delivered.
    ASSERT_EQ(server.received.size(), c.packets.size());
    for (std::size_t i = 0; i < c.packets.size(); ++i)
      EXPECT_EQ(std::string(server.received[i].bytes.begin(), server.received[i].bytes.end()),
                c.packets[i]);
  }
}

TEST(TcpServerTransport, APeerThatStopsReadingIsDroppedBySendLimits) {
  struct Case {
    const char* name;
    int sendQueueLimit;
    double sendTimeout;
    const char* dropLog;
  };
  // Each row sets one limit and leaves the other at 0, and the expected log text tells which of
  // them dropped the peer.
  for (const Case& c : {Case{"send queue limit", 8, 0, "send queue over 8 frames"},
                        Case{"send timeout", 0, 0.3, "sending stalled for 0.3 s"}}) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    engine::net::TcpTransportOptions options;
    options.port = 0;
    // Well above the 256 KiB packets sent below, so the message size cannot be what ends the
    // connection.
    options.maxMessageSize = 1024 * 1024;
    options.sendQueueLimit = c.sendQueueLimit;
    options.sendTimeout = c.sendTimeout;
    engine::net::TcpServerTransport server(options);
    std::vector<int> connected, disconnected;
    server.SetEvents({[&](int id) { connected.push_back(id); },
                      {},
                      [&](int id) { disconnected.push_back(id); },
                      {}});
    ASSERT_TRUE(server.Start());
    // A small receive buffer on a peer that never reads fills quickly, and then the server's
    // writes stall.
    RawPeer peer(server.Port(), 4096);
    auto update = [&] { server.EarlyUpdate(); };
    ASSERT_TRUE(testing_support::PollUntil([&] { return !connected.empty(); }, {update}));
    // Far more than the socket buffers hold.
    const auto packet = testing_support::Pattern(256 * 1024, 1);
    // 64 packets of 256 KiB make 16 MiB, queued without an update in between.
    for (int i = 0; i < 64; ++i) server.Send(connected[0], packet, engine::net::kReliable);
    ASSERT_TRUE(testing_support::PollUntil([&] { return !disconnected.empty(); }, {update}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.dropLog));
  }
}

TEST(TcpServerTransport, APortInUseFailsToStartWithAReason) {
  engine::ScopedLogCapture log;
  RecordingServer first(TransportKind::Tcp, {});
  ASSERT_TRUE(first.transport->Start());
  engine::net::TcpTransportOptions options;
  // The first server must already be started, as its port is known only then, and it stays alive
  // to the end of the test so that the port remains taken.
  options.port = first.Port();
  engine::net::TcpServerTransport second(options);
  EXPECT_FALSE(second.Start());
  // A failed start must also leave the transport inactive, not half open.
  EXPECT_FALSE(second.Active());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot listen on port"));
}

}  // namespace
