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

  // A link with something to say needs no pings: its datagrams keep the time-out away.
  Pair busy;
  busy.Step(100);
  busy.fromServer.clear();
  const uint8_t packet[] = {7};
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(busy.server.Send(packet, engine::net::kUnreliable));
    busy.Step(50);
  }
  EXPECT_EQ(busy.server.state(), KcpConnection::State::Connected);
  EXPECT_EQ(busy.fromServer.size(), 100u);
}

// Steps the pair through its handshake: both ends connected, the client holding the cookie.
void Connect(Pair& pair) {
  pair.Step(100);
  EXPECT_TRUE(pair.serverSeen.connected && pair.clientSeen.connected);
  pair.fromServer.clear();
}

TEST(KcpConnection, WhatAHeldConnectionSendsLeavesBundledAndArrivesWhole) {
  Pair pair;
  Connect(pair);
  const std::vector<uint8_t> state = {1, 2, 3};
  const std::vector<uint8_t> first(40, 0xa1), second(50, 0xa2);
  pair.server.Hold();
  ASSERT_TRUE(pair.server.Send(state, engine::net::kReliable));
  ASSERT_TRUE(pair.server.Send(first, engine::net::kUnreliable));
  ASSERT_TRUE(pair.server.Send(second, engine::net::kUnreliable));
  pair.server.Flush(pair.now);
  EXPECT_TRUE(pair.toClient.empty());
  pair.server.Release();
  ASSERT_EQ(pair.toClient.size(), 1u);
  EXPECT_EQ(pair.toClient.front()[0], KcpConnection::kChannelBundle);
  pair.Step(1);
  const decltype(pair.clientSeen.data) expected = {
      {first, engine::net::kUnreliable},
      {second, engine::net::kUnreliable},
      {state, engine::net::kReliable},
  };
  EXPECT_EQ(pair.clientSeen.data, expected);

  // More than a datagram holds is cut at part boundaries, never past the MTU, and a lone part
  // leaves as a datagram of its own channel.
  pair.clientSeen.data.clear();
  pair.fromServer.clear();
  const std::size_t mtu = KcpOptions{}.mtu;
  const std::vector<uint8_t> big(KcpConnection::MaxPacketSize({}, engine::net::kUnreliable), 0xb0);
  pair.server.Hold();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(pair.server.Send(big, engine::net::kUnreliable));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(pair.server.Send(first, engine::net::kUnreliable));
  pair.server.Release();
  pair.Step(1);
  ASSERT_EQ(pair.clientSeen.data.size(), 23u);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(pair.clientSeen.data[i].first, i < 3 ? big : first) << i;
  ASSERT_EQ(pair.fromServer.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pair.fromServer[i][0], KcpConnection::kChannelUnreliable);
  EXPECT_EQ(pair.fromServer[3][0], KcpConnection::kChannelBundle);
  for (const auto& d : pair.fromServer) EXPECT_LE(d.size(), mtu);

  // Nor does a bundle carry more parts than its receiver takes, however small they are.
  pair.clientSeen.data.clear();
  pair.fromServer.clear();
  const std::vector<uint8_t> tiny = {1};
  const std::size_t many = KcpConnection::kMaxBundleParts + 1;
  pair.server.Hold();
  for (std::size_t i = 0; i < many; ++i)
    ASSERT_TRUE(pair.server.Send(tiny, engine::net::kUnreliable));
  pair.server.Release();
  pair.Step(1);
  EXPECT_EQ(pair.clientSeen.data.size(), many);
  EXPECT_EQ(pair.fromServer.size(), 2u);

  // A goodbye's repeats stay apart, or one lost datagram would lose them all.
  pair.fromServer.clear();
  pair.server.Hold();
  pair.server.Disconnect(pair.now);
  pair.server.Release();
  EXPECT_EQ(pair.toClient.size(), static_cast<std::size_t>(KcpConnection::kDisconnectRepeats));
}

TEST(KcpConnection, AMalformedBundleIsRefusedWholeAndChangesNothing) {
  // A sound unreliable part first: a bundle that is refused must not deliver it either.
  const std::vector<uint8_t> sound = {KcpConnection::kChannelUnreliable, 2, 0, KcpConnection::kData,
                                      42};
  const auto bundle = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> d = {KcpConnection::kChannelBundle, static_cast<uint8_t>(kCookie),
                              static_cast<uint8_t>(kCookie >> 8),
                              static_cast<uint8_t>(kCookie >> 16),
                              static_cast<uint8_t>(kCookie >> 24)};
    d.insert(d.end(), sound.begin(), sound.end());
    d.insert(d.end(), tail.begin(), tail.end());
    return d;
  };
  auto noParts = bundle({});
  noParts.resize(KcpConnection::kHeaderSize);
  std::vector<uint8_t> pings;
  for (std::size_t i = 0; i < KcpConnection::kMaxBundleParts; ++i)
    pings.insert(pings.end(), {KcpConnection::kChannelUnreliable, 1, 0, KcpConnection::kPing});
  struct Case {
    const char* name;
    std::vector<uint8_t> datagram;
  };
  const Case cases[] = {
      {"no parts", noParts},
      {"a cut part header", bundle({KcpConnection::kChannelUnreliable, 1})},
      {"a length past the end", bundle({KcpConnection::kChannelUnreliable, 9, 0, 3})},
      {"a huge length", bundle({KcpConnection::kChannelUnreliable, 0xff, 0xff, 3})},
      {"an empty part", bundle({KcpConnection::kChannelUnreliable, 0, 0})},
      {"an unknown channel", bundle({9, 1, 0, 3})},
      {"a bundle in a bundle", bundle({KcpConnection::kChannelBundle, 5, 0, 2, 2, 0, 3, 1})},
      {"more parts than a bundle holds", bundle(pings)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pair pair;
    Connect(pair);
    pair.client.OnDatagram(c.datagram, pair.now);
    pair.server.OnDatagram(c.datagram, pair.now);
    EXPECT_TRUE(pair.clientSeen.data.empty());
    EXPECT_TRUE(pair.serverSeen.data.empty());
    EXPECT_EQ(pair.client.state(), KcpConnection::State::Connected);
    EXPECT_EQ(pair.server.state(), KcpConnection::State::Connected);
    // The same parts, soundly framed, are read.
    pair.client.OnDatagram(bundle({}), pair.now);
    ASSERT_EQ(pair.clientSeen.data.size(), 1u);
    EXPECT_EQ(pair.clientSeen.data[0].first, std::vector<uint8_t>{42});
  }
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
