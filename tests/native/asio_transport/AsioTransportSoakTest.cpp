/*
 * Runs 200 clients over KCP, TCP and WebSocket against one native server that echoes their
 * messages. A single loop on the test's thread drains the server, whose event callback answers at
 * once, then updates each client, which checks its echoes and tops up its window of unanswered
 * messages. The test connects everyone, sends for three seconds, waits for the outstanding echoes
 * and then judges the counters each client kept.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/native/asio_transport/NativeServer.h"

using testing_support::NativeEvent;
using testing_support::NativeServer;
using testing_support::PollUntil;
using Bytes = std::vector<uint8_t>;

namespace {

// One client that keeps a few numbered messages in flight and checks that the echoes come back
// whole and in order.
struct SoakClient {
  static constexpr int kInFlight = 4;

  // The remainders pick the transport: of indexes 0 to 9, 4 and 9 get WebSocket, 0, 2, 6 and 8
  // KCP, the rest TCP, so 200 clients split into 40, 80 and 80.
  SoakClient(int index, uint16_t port) : index(index) {
    if (index % 5 == 4) {  // a WebSocket client has a service thread of its own: fewer of them
      engine::net::WebSocketTransportOptions options;
      options.port = port;
      transport = std::make_unique<engine::net::WebSocketClientTransport>(options);
      address = "ws://127.0.0.1:" + std::to_string(port);
    } else if (index % 2 == 0) {
      engine::net::KcpOptions options;
      options.port = port;
      transport = std::make_unique<engine::net::KcpClientTransport>(options);
      address = "127.0.0.1";
    } else {
      engine::net::TcpTransportOptions options;
      options.port = port;
      transport = std::make_unique<engine::net::TcpClientTransport>(options);
      address = "127.0.0.1";
    }
    // The callbacks capture this, so a client must never move in memory; the test holds each one
    // through a unique_ptr, which keeps its address when the vector grows.
    transport->SetEvents({[this] { connected = true; },
                          [this](std::span<const uint8_t> p, int channel) {
                            if (channel == engine::net::kReliable) OnEcho(p);
                          },
                          [this] { lost = true; }, [](std::string_view) {}});
    transport->Connect(address);
  }

  // Depends on n and index alone, so the expected echo can be rebuilt instead of stored. Lengths
  // run from 8 to 3007 bytes: n = 1 at index 2 gives 8 + 1059 = 1067.
  Bytes Message(uint32_t n) const {
    // Sizes vary so that some messages take several KCP fragments or TCP reads.
    Bytes bytes(8 + (n * 997 + static_cast<uint32_t>(index) * 31) % 3000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(n + i + index);
    // The number itself, low byte first, overwrites the start of the pattern; the minimum length
    // of 8 leaves room for it.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(n >> (8 * i));
    return bytes;
  }

  // The count of echoes so far is the number expected next. If message 5 were dropped, echo 6
  // would be compared with Message(5) and counted as a mismatch.
  void OnEcho(std::span<const uint8_t> bytes) {
    if (Bytes(bytes.begin(), bytes.end()) != Message(received)) ++mismatches;
    ++received;
  }

  void Update(bool keepSending) {
    transport->EarlyUpdate();
    if (connected && !lost) {
      // The subtraction is unsigned: one echo too many would wrap it to a huge value and stop the
      // sending.
      while (keepSending && sent - received < kInFlight) {
        transport->Send(Message(sent++), engine::net::kReliable);
        // Now and then an unreliable one too, which the server echoes back on its channel.
        if (sent % 7 == 0) transport->Send(Bytes{0xEE}, engine::net::kUnreliable);
      }
    }
    transport->LateUpdate();
  }

  int index;
  std::unique_ptr<engine::net::ClientTransport> transport;
  std::string address;
  bool connected = false, lost = false;
  uint32_t sent = 0, received = 0, mismatches = 0;
};

TEST(AsioTransportSoak, TwoHundredClientsLoseNothingOnTheReliableChannel) {
  constexpr int kClients = 200;
  constexpr auto kSendingFor = std::chrono::seconds(3);
  NativeServer server(32768, /*maxReceiveQueue=*/0, 0, /*timeoutMs=*/30000, true, 4);
  ASSERT_TRUE(server.Listen());
  server.onEvent = [&](const NativeEvent& e) {
    // The single byte 0xEE goes back unreliably, the rest reliably; a numbered message has at
    // least 8 bytes and cannot be mistaken for it.
    if (e.type == MASIOT_EVENT_DATA) server.Send(e.connectionId, e.data, e.data != Bytes{0xEE});
  };
  std::vector<std::unique_ptr<SoakClient>> clients;
  for (int i = 0; i < kClients; ++i)
    clients.push_back(std::make_unique<SoakClient>(i, server.port));

  bool keepSending = true;
  auto step = [&] {
    server.Drain();
    server.data.clear();  // the echo has been sent; keep memory flat
    server.order.clear();
    for (auto& c : clients) c->Update(keepSending);
  };
  ASSERT_TRUE(PollUntil(
      [&] {
        for (auto& c : clients)
          if (!c->connected) return false;
        return true;
      },
      {step}, 30000));
  const auto until = std::chrono::steady_clock::now() + kSendingFor;
  PollUntil([&] { return std::chrono::steady_clock::now() >= until; }, {step}, 60000);
  // From here the clients only receive, so sent stands still and received can catch up with it.
  keepSending = false;
  EXPECT_TRUE(PollUntil(
      [&] {
        for (auto& c : clients)
          if (c->received != c->sent) return false;
        return true;
      },
      {step}, 30000));

  for (auto& c : clients) {
    EXPECT_FALSE(c->lost) << "client " << c->index;
    // Without this check a client that never sent would pass the next one with 0 == 0.
    EXPECT_GT(c->sent, 0u) << "client " << c->index;
    EXPECT_EQ(c->received, c->sent) << "client " << c->index;
    EXPECT_EQ(c->mismatches, 0u) << "client " << c->index;
  }
  // On failure, the server's own account of what it closed and why.
  std::string logs;
  for (const auto& log : server.logs)
    if (log.data[0] != MASIOT_LOG_INFO || log.Text().find("closed") != std::string::npos)
      logs += log.Text() + "\n";
  EXPECT_TRUE(server.disconnected.empty()) << logs;
}

}  // namespace
