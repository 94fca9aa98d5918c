// What a peer may cost the server: deadlines to get in, budgets of messages, and the lines about
// refused peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/ServerLimits.h"
#include "tests/engine/net/JoinedWorld.h"

namespace engine::net {
// The game's login, as far as the server's gate cares: a message after which it marks the
// connection logged in.
struct TestLogin {
  static constexpr std::string_view kMessageName = "TestLogin";
};
template <>
struct Serializer<TestLogin> {
  static void Write(NetworkWriter&, const TestLogin&) {}
  static TestLogin Read(NetworkReader&) { return {}; }
};
}  // namespace engine::net

namespace {

using engine::net::NetworkConnection;
using testing_support::JoinedWorld;
using testing_support::NetTestWorld;

enum class Peer { Silent, KeepAliveOnly, AuthenticatedOnly, LoggedIn };

struct GateWorld : NetTestWorld {
  static constexpr float kAuthenticationDeadline = 2;
  static constexpr float kLoginDeadline = 6;

  GateWorld() {
    net.limits.authenticationDeadline = kAuthenticationDeadline;
    net.limits.loginDeadline = kLoginDeadline;
    net.RequireCredentials({"key", "pass"});
    net.RegisterHandler<engine::net::TestLogin>(
        [this](NetworkConnection& c, const engine::net::TestLogin&) { net.MarkLoggedIn(c); });
    Listen();
  }

  // One peer of the kind; Open() tells whether the server still holds its connection.
  struct Opened {
    Peer kind;
    Client* client;
    bool closed = false;
  };
  Opened& Open(Peer kind) {
    Client& c = AddClient(false);
    peers.push_back(std::make_unique<Opened>(Opened{kind, &c}));
    Opened& p = *peers.back();
    if (kind == Peer::Silent) {
      // Nothing but the transport: not even the pings a client sends once it thinks it is in.
      engine::net::ClientTransport::Events events;
      events.disconnected = [&p] { p.closed = true; };
      c.transport.SetEvents(std::move(events));
      c.transport.Connect("memory");
      return p;
    }
    // Without credentials the client takes itself for admitted and keeps the link alive with
    // pings, which the server answers before authentication.
    if (kind != Peer::KeepAliveOnly) c.net.SetCredentials("key", "pass");
    if (kind == Peer::LoggedIn) c.net.onConnected = [&c] { c.net.Send(engine::net::TestLogin{}); };
    c.net.onDisconnected = [&p] { p.closed = true; };
    c.net.Connect(c.transport, "memory");
    return p;
  }

  void Seconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      Frame(0.1);
      for (auto& p : peers)
        if (p->kind == Peer::Silent) p->client->transport.EarlyUpdate();
    }
  }

  std::vector<std::unique_ptr<Opened>> peers;
};

struct IdleCase {
  Peer kind;
  const char* name;
  // Seconds after which the server has closed it; 0: it stays.
  float closedAfter;
};
const IdleCase kIdleCases[] = {
    {Peer::Silent, "silent", GateWorld::kAuthenticationDeadline},
    {Peer::KeepAliveOnly, "keep-alive only", GateWorld::kAuthenticationDeadline},
    {Peer::AuthenticatedOnly, "authenticated, never logged in", GateWorld::kLoginDeadline},
    {Peer::LoggedIn, "logged in", 0},
};

}  // namespace

TEST(ServerGate, IdlePeersAreClosedAtTheirDeadlineWhileARealLoginGetsInDuringTheFlood) {
  engine::ScopedLogCapture log;
  GateWorld w;
  constexpr int kFloodEach = 40;
  for (int i = 0; i < kFloodEach; ++i)
    for (const IdleCase& k : kIdleCases)
      if (k.kind != Peer::LoggedIn) w.Open(k.kind);
  w.Seconds(1);
  GateWorld::Opened& real = w.Open(Peer::LoggedIn);
  w.Seconds(0.5);
  ASSERT_TRUE(real.client->net.isConnected());

  auto openOfKind = [&](Peer kind) {
    return std::count_if(w.peers.begin(), w.peers.end(),
                         [&](const auto& p) { return p->kind == kind && !p->closed; });
  };
  // Just before and just after each deadline, counted from when the flood connected.
  for (double at :
       {GateWorld::kAuthenticationDeadline - 0.3, GateWorld::kAuthenticationDeadline + 0.3,
        GateWorld::kLoginDeadline - 0.3, GateWorld::kLoginDeadline + 0.3}) {
    w.Seconds(at - w.server.engine.time().unscaledTime);
    for (const IdleCase& k : kIdleCases) {
      SCOPED_TRACE(fmt::format("{} at {} s", k.name, at));
      const bool open = k.closedAfter == 0 || at < k.closedAfter;
      EXPECT_EQ(openOfKind(k.kind), !open ? 0 : k.kind == Peer::LoggedIn ? 1 : kFloodEach);
    }
  }
  w.Seconds(10);
  EXPECT_TRUE(real.client->net.isConnected());
  EXPECT_EQ(w.net.connections().size(), 1u);

  // A crowd closed at once writes a handful of lines, not one each.
  const auto lines = log.Lines();
  const auto closings = std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
    return l.text.find("Disconnecting connection") != std::string::npos;
  });
  EXPECT_GT(closings, 0);
  EXPECT_LE(closings, 2 * w.net.limits.refusalLogLines);
}

namespace {

engine::ObjectTemplate BodyTemplate() {
  engine::ObjectTemplate body;
  body.name = "Body";
  body.components = {{"NetworkIdentity", {}}};
  return body;
}

struct Flood {
  const char* name;
  // Messages sent every frame (50 a second) and for how many frames.
  int notReadyAndReadyPerFrame;
  int pingsPerFrame;
  int frames;
  bool closed;
};
const Flood kFloods[] = {
    {"a ready change now and then", 0, 0, 0, false},
    {"ready toggled every frame", 1, 0, 500, true},
    {"ready toggled ten times a frame", 10, 0, 50, true},
    {"a ping every frame", 0, 1, 500, false},
    {"pings in a loop", 0, 100, 50, true},
};

}  // namespace

TEST(ServerBudgets, AFloodOfCheapMessagesClosesItsSenderAfterABoundedCost) {
  for (const Flood& f : kFloods) {
    SCOPED_TRACE(f.name);
    engine::ScopedLogCapture log;
    JoinedWorld w(BodyTemplate());
    auto& flooder = w.AddClient();
    auto& neighbour = w.AddClient();
    w.Join(flooder, {0, 0});
    engine::GameObject& seen = w.Join(neighbour, {1, 0});
    const auto seenId = seen.GetComponent<engine::net::NetworkIdentity>()->netId();
    // Each time the flooder is shown its neighbour is one rebuild of its view that showed it.
    int shown = 0;
    flooder.net.RegisterHandler<engine::net::SpawnMessage>(
        [&](const engine::net::SpawnMessage& m) { shown += m.netId == seenId; });
    bool closed = false;
    flooder.net.onDisconnected = [&] { closed = true; };

    if (f.frames == 0) {
      // Ready changes as a client makes them, on changing scene: both kept.
      for (int i = 0; i < 2; ++i) {
        flooder.net.Send(engine::net::NotReadyMessage{});
        w.Frames(2);
        flooder.net.Send(engine::net::ReadyMessage{});
        w.Frames(250);
      }
    }
    for (int frame = 0; frame < f.frames && !closed; ++frame) {
      for (int i = 0; i < f.notReadyAndReadyPerFrame; ++i) {
        flooder.net.Send(engine::net::NotReadyMessage{});
        flooder.net.Send(engine::net::ReadyMessage{});
      }
      for (int i = 0; i < f.pingsPerFrame; ++i)
        flooder.net.Send(engine::net::NetworkPingMessage{0});
      w.Frame();
    }
    w.Frames(5);
    EXPECT_EQ(closed, f.closed);
    EXPECT_TRUE(neighbour.net.isConnected());
    EXPECT_LE(shown, 1 + static_cast<int>(w.net.limits.readyChangeBurst));
    if (f.closed) {
      EXPECT_TRUE(log.Contains("too many"));
    }
  }
}

TEST(ServerLimitsSettings, KeysPresentOverrideTheDefaultsAndBrokenOnesAreRefused) {
  const auto limits = engine::net::ServerLimits::Parse(
      R"({"authenticationDeadline": 5, "loginDeadline": 90.5, "refusalLogLines": 3})");
  EXPECT_EQ(limits.authenticationDeadline, 5);
  EXPECT_EQ(limits.loginDeadline, 90.5f);
  EXPECT_EQ(limits.refusalLogLines, 3);
  EXPECT_EQ(limits.worldExtent, engine::net::ServerLimits{}.worldExtent);
  for (const char* broken : {R"({"loginDeadline": "soon"})", R"({"worldExtent": -1})",
                             R"({"refusalLogLines": 1e300})",
                             R"({"loginDeadLine": 30})", "[]", "{"})
    EXPECT_THROW(engine::net::ServerLimits::Parse(broken), std::runtime_error) << broken;
}
