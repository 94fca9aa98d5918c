#include "engine/net/transports/kcp/KcpConnection.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

  // A goodbye's repeats stay apart, or one lost datagram would lose them all. (Once all is
  // acknowledged, or the goodbye would wait for it.)
  pair.Step(KcpConnection::kClientAckDelayMs + 10);
  pair.fromServer.clear();
  pair.server.Hold();
  pair.server.Disconnect(pair.now);
  pair.server.Release();
  EXPECT_EQ(pair.toClient.size(), static_cast<std::size_t>(KcpConnection::kDisconnectRepeats));
}

// The KCP commands in a datagram's reliable parts, bundled or not.
std::vector<uint8_t> ReliableCommands(const std::vector<uint8_t>& datagram) {
  std::vector<std::span<const uint8_t>> parts;
  const auto body = std::span<const uint8_t>(datagram).subspan(KcpConnection::kHeaderSize);
  if (datagram[0] == KcpConnection::kChannelReliable) parts.push_back(body);
  for (std::size_t at = 0; datagram[0] == KcpConnection::kChannelBundle && at < body.size();) {
    const std::size_t length = body[at + 1] | body[at + 2] << 8;
    if (body[at] == KcpConnection::kChannelReliable)
      parts.push_back(body.subspan(at + KcpConnection::kPartHeaderSize, length));
    at += KcpConnection::kPartHeaderSize + length;
  }
  std::vector<uint8_t> commands;
  for (auto part : parts) {
    for (std::size_t at = 0; at + engine::net::Kcp::kHeaderSize <= part.size();) {
      commands.push_back(part[at + 4]);
      const std::size_t length = part[at + 20] | part[at + 21] << 8;  // short segments only
      at += engine::net::Kcp::kHeaderSize + length;
    }
  }
  return commands;
}

TEST(KcpConnection, AClientsAcksWaitForAFrameThatSendsAndLeaveAloneOnlyOnceDue) {
  Pair pair;
  Connect(pair);
  const std::vector<uint8_t> state = {1, 2, 3}, move(20, 0x4d);
  const auto frameOfServer = [&] {
    ASSERT_TRUE(pair.server.Send(state, engine::net::kReliable));
    pair.server.Flush(pair.now);
    pair.fromClient.clear();
    pair.Step(20);  // the client's ticks meanwhile send nothing
    EXPECT_TRUE(pair.fromClient.empty());
  };
  frameOfServer();
  pair.client.Flush(pair.now);  // a frame with nothing to send
  pair.Step(1);
  EXPECT_TRUE(pair.fromClient.empty());
  pair.client.Hold();
  ASSERT_TRUE(pair.client.Send(move, engine::net::kUnreliable));
  pair.client.Flush(pair.now);
  pair.client.Release();
  pair.Step(1);
  ASSERT_EQ(pair.fromClient.size(), 1u);
  EXPECT_EQ(pair.fromClient[0][0], KcpConnection::kChannelBundle);
  EXPECT_EQ(ReliableCommands(pair.fromClient[0]), std::vector<uint8_t>{engine::net::Kcp::kCmdAck});
  ASSERT_FALSE(pair.serverSeen.data.empty());
  EXPECT_EQ(pair.serverSeen.data.back(), std::make_pair(move, engine::net::kUnreliable));

  // A client with no frame to send them in acks by itself, a little later.
  frameOfServer();
  pair.Step(KcpConnection::kClientAckDelayMs);
  ASSERT_EQ(pair.fromClient.size(), 1u);
  EXPECT_EQ(ReliableCommands(pair.fromClient[0]), std::vector<uint8_t>{engine::net::Kcp::kCmdAck});
  EXPECT_EQ(pair.client.state(), KcpConnection::State::Connected);
  EXPECT_EQ(pair.server.state(), KcpConnection::State::Connected);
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

namespace {

// A client and a server connection on a lossy, jittery wire, ticked on the interval's beat and
// flushed at the end of 30 Hz frames, as the transports do. With `skipping`, each end is ticked
// and flushed only from the time its TickDue and FlushDue last named, asked again after every
// call into it, as the server transport does for a crowd. Everything either end sends, with the
// time, goes to `trace`.
struct Wire {
  struct Script {
    uint32_t runMs;
    float loss;
    // Each frame: what each end sends and whether either end stops hearing the other.
    std::function<void(Wire&, int frame)> frame;
    bool clientDeaf = false;  // from the start
    uint32_t delayMs = 3;     // one way, before the jitter
  };

  Wire(bool skipping, KcpOptions options) : skipping(skipping), random(7) {
    for (int side = 0; side < 2; ++side) {
      KcpConnection::Callbacks callbacks;
      callbacks.send = [this, side](std::span<const uint8_t> d) {
        trace.push_back("t" + std::to_string(now) + (side ? " c>s " : " s>c ") +
                        std::string(d.begin(), d.end()));
        if (random.Value() < loss) return;
        const uint32_t jitter = static_cast<uint32_t>(random.Range(0, 8));
        wire.push_back({now + delayMs + jitter, 1 - side, {d.begin(), d.end()}});
      };
      callbacks.connected = [this, side] { trace.push_back(Stamp(side) + "connected"); };
      callbacks.data = [this, side](std::span<const uint8_t> p, int channel) {
        trace.push_back(Stamp(side) + "data " + std::to_string(channel) + " " +
                        std::string(p.begin(), p.end()));
      };
      callbacks.closed = [this, side](std::string_view reason) {
        trace.push_back(Stamp(side) + "closed " + std::string(reason));
      };
      end[side] = std::make_unique<KcpConnection>(
          side ? KcpConnection::Role::Client : KcpConnection::Role::Server, options, kCookie,
          std::move(callbacks), now, side ? "test server" : "test client");
      Reschedule(side);
    }
  }

  std::string Stamp(int side) const { return "t" + std::to_string(now) + (side ? " c " : " s "); }

  void Reschedule(int side) {
    tickDue[side] = end[side]->TickDue(now);
    flushDue[side] = end[side]->FlushDue(now);
  }
  static bool Due(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }

  void Run(const Script& script) {
    loss = script.loss;
    delayMs = script.delayMs;
    deaf[1] = deaf[1] || script.clientDeaf;
    int frame = 0;
    for (uint32_t end_ = now + script.runMs; now != end_;) {
      ++now;
      std::stable_sort(wire.begin(), wire.end(),
                       [](const InFlight& x, const InFlight& y) { return x.at < y.at; });
      while (!wire.empty() && wire.front().at <= now) {
        InFlight d = std::move(wire.front());
        wire.erase(wire.begin());
        if (deaf[d.to]) continue;
        end[d.to]->OnDatagram(d.bytes, now);
        Reschedule(d.to);
      }
      if (now % 33 == 0) {
        script.frame(*this, frame++);
        for (int side = 0; side < 2; ++side) {
          if (!skipping || Due(flushDue[side], now)) end[side]->Flush(now);
          Reschedule(side);
        }
      }
      if (now % 10 == 0) {
        for (int side = 0; side < 2; ++side) {
          if (skipping && !Due(tickDue[side], now)) continue;
          end[side]->Tick(now);
          ++ticks;
          Reschedule(side);
        }
      }
    }
  }
  void Send(int side, const std::string& text, int channel) {
    end[side]->Send(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                    channel);
    Reschedule(side);
  }
  void Disconnect(int side) {
    end[side]->Disconnect(now);
    Reschedule(side);
  }

  struct InFlight {
    uint32_t at;
    int to;
    std::vector<uint8_t> bytes;
  };
  bool skipping;
  engine::Random random;
  float loss = 0;
  uint32_t delayMs = 0;
  uint32_t now = 1000;
  std::unique_ptr<KcpConnection> end[2];  // the server, the client
  uint32_t tickDue[2] = {}, flushDue[2] = {};
  bool deaf[2] = {};
  std::vector<InFlight> wire;
  std::vector<std::string> trace;
  int ticks = 0;
};

}  // namespace

// Acks within an interval, resends, window probes, pings, time-outs, the handshake's time-out and
// a goodbye's linger all fall on the same ticks when the ticks with nothing due are skipped:
// both ends send the same bytes at the same times and report the same.
TEST(KcpConnection, SkippingTicksWithNothingDueChangesNothingEitherEndSendsOrReports) {
  constexpr int kServer = 0, kClient = 1;
  using engine::net::kReliable;
  using engine::net::kUnreliable;
  const auto message = [](const char* what, int frame) {
    return std::string(what) + std::to_string(frame) + std::string(20 + frame % 300, 'x');
  };
  struct Case {
    const char* name;
    KcpOptions options;
    std::vector<Wire::Script> scripts;
    const char* mustSee;  // in the trace, so that the case shows what it is about
  };
  const Wire::Script connect = {400, 0, [](Wire&, int) {}};
  const Case cases[] = {
      {"a crowd's traffic on a lossy link",
       {.timeoutMs = 2000},
       {connect,
        {3000, 0.15f,
         [&](Wire& w, int f) {
           w.Send(kServer, message("state", f), kReliable);
           w.Send(kServer, message("move", f), kUnreliable);
           w.Send(kClient, message("input", f), kUnreliable);
           if (f % 7 == 0) w.Send(kClient, message("ask", f), kReliable);
           if (f % 40 == 0)  // a burst larger than a datagram, in fragments
             w.Send(kServer, std::string(5000, static_cast<char>('a' + f % 26)), kReliable);
         }}},
       "data 0 state"},
      {"a long link, where the time-outs follow the round trips",
       {.timeoutMs = 5000},
       {connect,
        {4000, 0.1f,
         [&](Wire& w, int f) {
           if (f % 3 == 0) w.Send(kServer, message("far", f), kReliable);
           if (f % 5 == 0) w.Send(kClient, message("back", f), kReliable);
         },
         false, 70}},
       "data 0 far"},
      {"an idle link pings, then silence times it out",
       {.timeoutMs = 1000},
       {connect,
        {3000, 0.2f, [](Wire&, int) {}},
        {1500, 0, [&](Wire& w, int) { w.deaf[kServer] = w.deaf[kClient] = true; }}},
       "closed timed out"},
      {"a goodbye lingers for what the deaf peer has not acknowledged",
       {.timeoutMs = 60000, .lingerMs = 700},
       {connect,
        {2000, 0.1f,
         [&](Wire& w, int f) {
           w.Send(kServer, message("last", f), kReliable);
           if (f == 10) {
             w.deaf[kClient] = true;
             w.Send(kServer, message("unheard", f), kReliable);
             w.Disconnect(kServer);
           }
         }}},
       "s>c \x02\x01\xee\xff\xc0\x04"},  // the goodbye
      {"a handshake the client never hears back is given up",
       {.timeoutMs = 60000},
       {{7000, 0, [](Wire&, int) {}, true}},
       "closed handshake not finished"},
      {"a small send window holds back a flood until acks open it",
       {.sendWindowSize = 4, .receiveWindowSize = 4, .timeoutMs = 60000},
       {connect,
        {3000, 0.1f,
         [&](Wire& w, int f) {
           for (int i = 0; f < 5 && i < 20; ++i) w.Send(kServer, message("flood", f), kReliable);
         }}},
       "data 0 flood4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wire everyTick(false, c.options), skipping(true, c.options);
    for (const auto& script : c.scripts) {
      everyTick.Run(script);
      skipping.Run(script);
    }
    ASSERT_EQ(skipping.trace.size(), everyTick.trace.size());
    for (std::size_t i = 0; i < everyTick.trace.size(); ++i)
      ASSERT_EQ(skipping.trace[i], everyTick.trace[i]) << "entry " << i;
    const std::string all = [&] {
      std::string joined;
      for (const auto& line : everyTick.trace) joined += line + "\n";
      return joined;
    }();
    EXPECT_NE(all.find(c.mustSee), std::string::npos);
    EXPECT_LT(skipping.ticks, everyTick.ticks / 2);
  }
}
