#include "engine/net/transports/kcp/KcpConnection.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Transport.h"

using engine::net::Kcp;
using engine::net::KcpConnection;
using engine::net::KcpOptions;

namespace {

constexpr uint32_t kCookie = 0xC0FFEE01;

uint32_t CookieOf(std::span<const uint8_t> datagram) {
  return datagram[1] | datagram[2] << 8 | datagram[3] << 16 |
         static_cast<uint32_t>(datagram[4]) << 24;
}

// What one end of a connection reported.
struct Seen {
  bool connected = false;
  std::string closed;
  std::vector<std::pair<std::vector<uint8_t>, int>> data;
};

KcpConnection::Callbacks Record(Seen& seen, std::deque<std::vector<uint8_t>>& out) {
  KcpConnection::Callbacks callbacks;
  callbacks.send = [&out](std::span<const uint8_t> d) { out.emplace_back(d.begin(), d.end()); };
  callbacks.connected = [&seen] { seen.connected = true; };
  callbacks.data = [&seen](std::span<const uint8_t> p, int channel) {
    seen.data.emplace_back(std::vector<uint8_t>(p.begin(), p.end()), channel);
  };
  callbacks.closed = [&seen](std::string_view reason) { seen.closed = reason; };
  return callbacks;
}

// A client and a server connection passing datagrams to each other on a fake clock.
struct Pair {
  explicit Pair(KcpOptions options = {.timeoutMs = 1000})
      : server(KcpConnection::Role::Server, options, kCookie, Record(serverSeen, toClient), now,
               "test client"),
        client(KcpConnection::Role::Client, options, 0, Record(clientSeen, toServer), now,
               "test server") {}

  void Step(uint32_t ms = 1) {
    for (uint32_t i = 0; i < ms; ++i) {
      ++now;
      Deliver(toServer, server, serverHears, fromClient);
      Deliver(toClient, client, clientHears, fromServer);
      server.Tick(now);
      client.Tick(now);
    }
  }
  void Deliver(std::deque<std::vector<uint8_t>>& queue, KcpConnection& to, bool hears,
               std::vector<std::vector<uint8_t>>& log) {
    while (!queue.empty()) {
      auto datagram = std::move(queue.front());
      queue.pop_front();
      log.push_back(datagram);
      if (hears) to.OnDatagram(datagram, now);
    }
  }

  uint32_t now = 500;
  Seen serverSeen, clientSeen;
  std::deque<std::vector<uint8_t>> toServer, toClient;
  std::vector<std::vector<uint8_t>> fromClient, fromServer;
  bool serverHears = true, clientHears = true;
  KcpConnection server;
  KcpConnection client;
};

}  // namespace

TEST(KcpConnection, TheServerTakesAClientOnlyWhenItEchoesTheCookie) {
  Pair pair;
  // A hello from a forged address: the answer goes where the real sender never hears it.
  pair.clientHears = false;
  pair.Step(300);
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Handshake);
  EXPECT_FALSE(pair.serverSeen.connected);
  ASSERT_FALSE(pair.fromServer.empty());
  for (const auto& d : pair.fromServer) EXPECT_EQ(CookieOf(d), kCookie);
  for (const auto& d : pair.fromClient) EXPECT_EQ(CookieOf(d), 0u);

  pair.clientHears = true;
  pair.fromClient.clear();
  pair.Step(1000);
  EXPECT_TRUE(pair.clientSeen.connected);
  EXPECT_TRUE(pair.serverSeen.connected);
  EXPECT_EQ(pair.client.cookie(), kCookie);
  // The hello's own retransmissions may still carry 0; what follows the answer carries the cookie.
  ASSERT_FALSE(pair.fromClient.empty());
  EXPECT_EQ(CookieOf(pair.fromClient.back()), kCookie);

  // Once connected, neither end takes a datagram with another cookie, whatever it says.
  for (uint32_t cookie : {0u, kCookie + 1}) {
    for (uint8_t kind : {KcpConnection::kData, KcpConnection::kDisconnect}) {
      const std::vector<uint8_t> forged = {KcpConnection::kChannelUnreliable,
                                           static_cast<uint8_t>(cookie),
                                           static_cast<uint8_t>(cookie >> 8),
                                           static_cast<uint8_t>(cookie >> 16),
                                           static_cast<uint8_t>(cookie >> 24),
                                           kind,
                                           6};
      pair.server.OnDatagram(forged, pair.now);
      pair.client.OnDatagram(forged, pair.now);
    }
  }
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Connected);
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Connected);
  EXPECT_TRUE(pair.serverSeen.data.empty());
  EXPECT_TRUE(pair.clientSeen.data.empty());
}

// Whoever forges a client's address gets back less than it sent, a few times, then nothing.
TEST(KcpConnection, AnUnfinishedHandshakeCannotAmplifyAndIsGivenUp) {
  Pair pair({.timeoutMs = 60000});
  pair.clientHears = false;
  pair.Step(KcpConnection::kHandshakeTimeoutMs + 100);
  ASSERT_GT(pair.fromClient.size(), static_cast<std::size_t>(KcpConnection::kHelloReplies));
  std::size_t smallestHello = SIZE_MAX;
  for (const auto& d : pair.fromClient) smallestHello = std::min(smallestHello, d.size());
  EXPECT_EQ(pair.fromServer.size(), static_cast<std::size_t>(KcpConnection::kHelloReplies));
  for (const auto& d : pair.fromServer) EXPECT_LE(d.size(), smallestHello);
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Closed);
  EXPECT_EQ(pair.serverSeen.closed, "handshake not finished");
}

TEST(KcpConnection, PingsKeepAnIdleConnectionAliveAndSilenceClosesIt) {
  Pair pair;  // one second of time-out
  pair.Step(5000);
  ASSERT_TRUE(pair.serverSeen.connected && pair.clientSeen.connected);
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Connected);
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Connected);

  // The last ping came at most a quarter of the time-out before the cut.
  pair.serverHears = pair.clientHears = false;
  pair.Step(700);
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Connected);
  pair.Step(400);
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Closed);
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Closed);
  EXPECT_NE(pair.serverSeen.closed.find("timed out"), std::string::npos);
}

TEST(KcpConnection, ACleanDisconnectReachesThePeerAfterTheLastReliableData) {
  Pair pair({.timeoutMs = 60000, .lingerMs = 400});
  pair.Step(100);
  const uint8_t last[] = {1, 2, 3};
  ASSERT_TRUE(pair.client.Send(last, engine::net::kReliable));
  pair.client.Disconnect(pair.now);
  // Until the server acknowledges the last message, the client stays to resend it.
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Closing);
  EXPECT_FALSE(pair.client.Send(last, engine::net::kReliable));
  pair.Step(50);
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Closed);
  EXPECT_TRUE(pair.clientSeen.closed.empty());  // a local close raises nothing
  ASSERT_EQ(pair.serverSeen.data.size(), 1u);
  EXPECT_EQ(pair.serverSeen.data[0].first, std::vector<uint8_t>(last, last + 3));
  EXPECT_EQ(pair.serverSeen.closed, "the peer disconnected");

  // A peer that never acknowledges gets its goodbye once the linger has run out.
  Pair deaf({.timeoutMs = 60000, .lingerMs = 400});
  deaf.Step(100);
  deaf.serverHears = false;
  ASSERT_TRUE(deaf.client.Send(last, engine::net::kReliable));
  deaf.client.Disconnect(deaf.now);
  deaf.Step(390);
  EXPECT_EQ(deaf.client.state(), KcpConnection::State::Closing);
  deaf.serverHears = true;
  deaf.toServer.clear();
  deaf.Step(20);
  EXPECT_EQ(deaf.client.state(), KcpConnection::State::Closed);
  EXPECT_EQ(deaf.serverSeen.closed, "the peer disconnected");
}

// A client that speaks the datagram format by hand and breaks it on purpose.
TEST(KcpConnection, AClientThatBreaksTheProtocolIsDroppedWithALogLine) {
  struct Case {
    const char* name;
    std::vector<uint8_t> message;  // one reliable message
    bool echoCookie;
    const char* logged;
  };
  const Case cases[] = {
      {"empty message", {}, true, "empty reliable message"},
      {"unknown kind", {9, 1}, true, "unknown reliable message kind 9"},
      {"over the size limit", std::vector<uint8_t>(400, KcpConnection::kData), true,
       "over the limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    Seen seen;
    std::deque<std::vector<uint8_t>> toClient;
    uint32_t now = 0;
    KcpConnection server(KcpConnection::Role::Server, {.maxMessageSize = 300}, kCookie,
                         Record(seen, toClient), now, "hostile client");
    uint32_t cookie = 0;
    Kcp kcp(0, [&](std::span<const uint8_t> segments) {
      std::vector<uint8_t> d = {KcpConnection::kChannelReliable, static_cast<uint8_t>(cookie),
                                static_cast<uint8_t>(cookie >> 8),
                                static_cast<uint8_t>(cookie >> 16),
                                static_cast<uint8_t>(cookie >> 24)};
      d.insert(d.end(), segments.begin(), segments.end());
      server.OnDatagram(d, now);
    });
    kcp.SetNoDelay(true, 10, 2, false);
    kcp.Update(now);
    const uint8_t hello[] = {KcpConnection::kHello};
    kcp.Send(hello);
    for (int i = 0; i < 60; ++i) {
      now += 10;
      kcp.Update(now);
      server.Tick(now);
      for (; !toClient.empty(); toClient.pop_front()) {
        if (c.echoCookie) cookie = CookieOf(toClient.front());
        kcp.Input(std::span<const uint8_t>(toClient.front()).subspan(KcpConnection::kHeaderSize));
      }
    }
    EXPECT_EQ(server.state() == KcpConnection::State::Connected, c.echoCookie);
    kcp.Send(c.message);
    for (int i = 0; i < 5; ++i) kcp.Update(now += 10);
    EXPECT_EQ(server.state(), KcpConnection::State::Closed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
    EXPECT_TRUE(seen.data.empty());
  }
}
