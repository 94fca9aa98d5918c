#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/asio/AsioTransportLibrary.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/native/asio_transport/NativeServer.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WebSocketClientFrame.h"

using engine::net::kReliable;
using Bytes = std::vector<uint8_t>;
using asio::ip::tcp;
using asio::ip::udp;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; its header does not ship with every compiler package.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#if !defined(__SANITIZE_ADDRESS__)
// mallinfo2 counts the main arena only: every thread is to allocate there, the transports' own
// threads included.
const bool kOneArena = mallopt(M_ARENA_MAX, 1) == 1;
#endif

// Bytes the process holds on its heap right now, the native library's included.
std::size_t LiveHeap() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

enum class Kind { Tcp, NativeTcp, WebSocket, NativeWebSocket, Kcp, NativeKcp };

const char* Name(Kind kind) {
  constexpr const char* kNames[] = {"Tcp", "NativeTcp", "WebSocket", "NativeWebSocket", "Kcp",
                                    "NativeKcp"};
  return kNames[static_cast<int>(kind)];
}
bool IsKcp(Kind kind) { return kind == Kind::Kcp || kind == Kind::NativeKcp; }
bool IsWebSocket(Kind kind) { return kind == Kind::WebSocket || kind == Kind::NativeWebSocket; }

// Per connection, the queue limits every server here runs with.
constexpr int kSendQueue = 256;
constexpr uint32_t kKcpSendQueue = 1024;

// One server transport of the kind, listening on loopback, with what it raised recorded.
struct Target {
  explicit Target(Kind kind) : kind(kind) {
    engine::net::AsioTransportLibrary::SetPath(ASIO_TRANSPORT_LIBRARY);
    switch (kind) {
      case Kind::Tcp: {
        engine::net::TcpTransportOptions o;
        o.port = 0;
        o.sendQueueLimit = kSendQueue;
        owned = std::make_unique<engine::net::TcpServerTransport>(o);
        break;
      }
      case Kind::WebSocket: {
        engine::net::WebSocketTransportOptions o;
        o.port = 0;
        o.sendQueueLimit = kSendQueue;
        owned = std::make_unique<engine::net::WebSocketServerTransport>(o);
        break;
      }
      case Kind::Kcp: {
        engine::net::KcpOptions o;
        o.port = 0;
        o.sendQueueLimit = kKcpSendQueue;
        owned = std::make_unique<engine::net::KcpServerTransport>(o);
        break;
      }
      default:
        native = &host.engine.CreateObject("network").AddComponent<engine::net::AsioTransport>();
        native->Port = testing_support::FreePort();
        native->KcpEnabled = kind == Kind::NativeKcp;
        native->MaxSendQueuePerClient = IsKcp(kind) ? kKcpSendQueue : kSendQueue;
        break;
    }
    server = owned ? owned.get() : &native->AsServerTransport();
    server->SetEvents({
        [this](int id) { connected.push_back(id); },
        [this](int id, std::span<const uint8_t> p, int) {
          received.emplace_back(p.begin(), p.end());
          if (echo) server->Send(id, p, kReliable);
        },
        [this](int id) { disconnected.push_back(id); },
        {},
    });
    started = server->Start();
  }
  ~Target() {
    server->Stop();
    engine::net::AsioTransportLibrary::SetPath({});
  }

  uint16_t Port() const {
    switch (kind) {
      case Kind::Tcp:
        return static_cast<engine::net::TcpServerTransport&>(*owned).Port();
      case Kind::WebSocket:
        return static_cast<engine::net::WebSocketServerTransport&>(*owned).Port();
      case Kind::Kcp:
        return static_cast<engine::net::KcpServerTransport&>(*owned).BoundPort();
      default:
        return native->Port;
    }
  }
  void Pump() {
    server->EarlyUpdate();
    server->LateUpdate();
  }
  bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
    for (int i = 0; i < ms; ++i) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
  }

  Kind kind;
  testing_support::TestEngine host{"server"};
  engine::net::AsioTransport* native = nullptr;
  std::unique_ptr<engine::net::ServerTransport> owned;
  engine::net::ServerTransport* server = nullptr;
  bool started = false;
  bool echo = false;
  std::vector<int> connected, disconnected;
  std::vector<Bytes> received;

  // A peer an attack opens stays open until the attack's toll is measured: a queue that grew
  // without bound would otherwise be freed with its connection first.
  template <typename T, typename... Args>
  T& Hold(Args&&... args) {
    auto peer = std::make_shared<T>(std::forward<Args>(args)...);
    T& held = *peer;
    holding.push_back(std::move(peer));
    return held;
  }
  std::vector<std::shared_ptr<void>> holding;
};

// ---- Peers that speak by hand ----

std::string Upgrade() {
  return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

using testing_support::WebSocketClientFrame;

struct StreamPeer {
  StreamPeer(Target& target) : socket(io) {
    socket.open(tcp::v4());
    socket.set_option(asio::socket_base::receive_buffer_size(4096));
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), target.Port()));
    if (IsWebSocket(target.kind)) {
      Write(Upgrade());
      std::string answer;
      char c;
      while (!answer.ends_with("\r\n\r\n") && asio::read(socket, asio::buffer(&c, 1)) == 1)
        answer += c;
      upgraded = answer.starts_with("HTTP/1.1 101");
    }
  }
  bool Write(std::string_view bytes) {
    asio::error_code error;
    asio::write(socket, asio::buffer(bytes.data(), bytes.size()), error);
    return !error;
  }
  bool Write(const Bytes& bytes) {
    return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // What comes before the server hangs up, for at most a few seconds.
  Bytes ReadToEnd() {
    Bytes all;
    socket.non_blocking(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      uint8_t chunk[4096];
      asio::error_code error;
      const std::size_t n = socket.read_some(asio::buffer(chunk), error);
      all.insert(all.end(), chunk, chunk + n);
      if (error == asio::error::would_block) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } else if (error) {
        hungUp = true;
        break;
      }
    }
    return all;
  }
  asio::io_context io;
  tcp::socket socket;
  bool upgraded = false;
  bool hungUp = false;  // ReadToEnd saw the server close
  std::function<void()> pump;
};

void Put32(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A KCP client by hand: the hello, the cookie, and whatever segments it cares to forge.
struct DatagramPeer {
  explicit DatagramPeer(uint16_t port)
      : socket(io, udp::endpoint(udp::v4(), 0)),
        server(asio::ip::make_address("127.0.0.1"), port) {
    socket.non_blocking(true);
  }
  static Bytes Segment(uint8_t command, uint32_t serial, uint16_t window, const Bytes& data,
                       uint8_t fragment = 0) {
    Bytes s;
    Put32(s, 0);
    s.push_back(command);
    s.push_back(fragment);
    s.push_back(static_cast<uint8_t>(window));
    s.push_back(static_cast<uint8_t>(window >> 8));
    Put32(s, 0);
    Put32(s, serial);
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(data.size()));
    s.insert(s.end(), data.begin(), data.end());
    return s;
  }
  Bytes Datagram(uint8_t channel, const Bytes& body) const {
    Bytes d{channel};
    Put32(d, cookie);
    d.insert(d.end(), body.begin(), body.end());
    return d;
  }
  Bytes Hello() const { return Datagram(1, Segment(81, 0, 4096, {1})); }
  void Send(const Bytes& datagram) {
    asio::error_code ignored;
    socket.send_to(asio::buffer(datagram), server, 0, ignored);
  }
  // Every datagram waiting from the server. The port is an ephemeral one that another test's
  // server may still be sending to from an earlier owner of it: those are not the server's answer.
  std::vector<Bytes> Receive() {
    std::vector<Bytes> all;
    for (;;) {
      uint8_t buffer[65536];
      udp::endpoint from;
      asio::error_code error;
      const std::size_t n = socket.receive_from(asio::buffer(buffer), from, 0, error);
      if (error) return all;
      if (from == server) all.emplace_back(buffer, buffer + n);
    }
  }
  bool Handshake(Target& target) {
    for (int attempt = 0; attempt < 200 && cookie == 0; ++attempt) {
      if (attempt % 20 == 0) Send(Hello());
      target.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (const Bytes& d : Receive())
        if (d.size() == 6 && d[0] == 2 && d[5] == 1) cookie = d[1] | d[2] << 8 | d[3] << 16 | d[4] << 24;
    }
    if (cookie == 0) return false;
    Send(Datagram(2, {2}));  // a ping brings the cookie back
    return target.PumpUntil([&] { return !target.connected.empty(); });
  }
  asio::io_context io;
  udp::socket socket;
  udp::endpoint server;
  uint32_t cookie = 0;
};

// ---- The attacks ----

struct Outcome {
  bool ok = true;
  std::string why;
};

using Attack = std::function<void(Target&, Outcome&)>;

#define REQUIRE(condition)                          \
  do {                                              \
    if (!(condition)) {                             \
      out = {false, "failed: " #condition};         \
      return;                                       \
    }                                               \
  } while (0)

// Connects, then never reads while the server writes far more than the queue may hold.
void NeverReads(Target& t, Outcome& out) {
  const Bytes chunk = testing_support::Pattern(4096, 1);
  if (IsKcp(t.kind)) {
    DatagramPeer& peer = t.Hold<DatagramPeer>(t.Port());
    REQUIRE(peer.Handshake(t));
    // Shows a closed window and acknowledges nothing, pinging so as not to time out.
    peer.Send(peer.Datagram(1, DatagramPeer::Segment(84, 0, 0, {})));
    for (int i = 0; i < 16'000 && t.disconnected.empty(); ++i) {
      t.server->Send(t.connected[0], chunk, kReliable);
      if (i % 64 == 0) {
        peer.Send(peer.Datagram(2, {2}));
        peer.Receive();
        t.Pump();
      }
    }
  } else {
    t.Hold<StreamPeer>(t);  // connected, and never reading
    REQUIRE(t.PumpUntil([&] { return !t.connected.empty(); }));
    for (int i = 0; i < 16'000 && t.disconnected.empty(); ++i) {
      t.server->Send(t.connected[0], chunk, kReliable);
      if (i % 64 == 0) t.Pump();
    }
  }
  REQUIRE(t.PumpUntil([&] { return !t.disconnected.empty(); }));
}

// A ping flood from a peer that reads nothing: each ping is owed a pong.
void PingsWithoutReading(Target& t, Outcome& out) {
  StreamPeer& peer = t.Hold<StreamPeer>(t);
  REQUIRE(peer.upgraded);
  const Bytes ping = WebSocketClientFrame(0x89, Bytes(125, 'p'));
  Bytes burst;
  for (int i = 0; i < 500; ++i) burst.insert(burst.end(), ping.begin(), ping.end());
  for (int i = 0; i < 400 && peer.Write(burst); ++i) t.Pump();
  t.PumpFor(200);
}

void ClaimsAHugeFrame(Target& t, Outcome& out) {
  StreamPeer& peer = t.Hold<StreamPeer>(t);
  Bytes head;
  if (IsWebSocket(t.kind)) {
    REQUIRE(peer.upgraded);
    head = {0x82, 0x80 | 127, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4};  // 2^32 bytes, masked
  } else {
    Put32(head, 0x7FFFFFFF);
    head.push_back(0);
  }
  peer.pump = [&] { t.Pump(); };
  peer.Write(head);
  peer.Write(Bytes(60'000, 7));
  peer.ReadToEnd();
  REQUIRE(peer.hungUp);
}

void SendsUnmaskedFrames(Target& t, Outcome& out) {
  StreamPeer& peer = t.Hold<StreamPeer>(t);
  REQUIRE(peer.upgraded);
  peer.pump = [&] { t.Pump(); };
  peer.Write(WebSocketClientFrame(0x82, {0, 1, 2}, false));
  const Bytes answer = peer.ReadToEnd();
  // A close frame with 1002, and the connection gone.
  REQUIRE(answer.size() >= 4 && answer[0] == 0x88 && answer[2] == 0x03 && answer[3] == 0xEA);
  REQUIRE(peer.hungUp);
}

void ClosesWithOneByte(Target& t, Outcome& out) {
  StreamPeer& peer = t.Hold<StreamPeer>(t);
  REQUIRE(peer.upgraded);
  peer.pump = [&] { t.Pump(); };
  peer.Write(WebSocketClientFrame(0x88, {0x03}));
  const Bytes answer = peer.ReadToEnd();
  REQUIRE(answer.size() >= 4 && answer[0] == 0x88 && answer[2] == 0x03 && answer[3] == 0xEA);
  REQUIRE(peer.hungUp);
}

// Connections that open and reset in a loop while a real client waits for its answer.
void ConnectsAndResets(Target& t, Outcome& out) {
  t.echo = true;
  std::unique_ptr<engine::net::ClientTransport> client;
  const std::string port = std::to_string(t.Port());
  if (t.kind == Kind::Tcp || t.kind == Kind::NativeTcp) {
    client = std::make_unique<engine::net::TcpClientTransport>();
    client->Connect("tcp4://127.0.0.1:" + port);
  } else {
    client = std::make_unique<engine::net::WebSocketClientTransport>();
    client->Connect("ws://127.0.0.1:" + port);
  }
  std::vector<Bytes> echoed;
  client->SetEvents({{}, [&](std::span<const uint8_t> p, int) { echoed.emplace_back(p.begin(), p.end()); }, {}, {}});
  REQUIRE(t.PumpUntil([&] {
    client->EarlyUpdate();
    return client->Connected() && !t.connected.empty();
  }));
  asio::io_context io;
  for (int i = 0; i < 1500; ++i) {
    tcp::socket s(io);
    asio::error_code error;
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), t.Port()), error);
    s.set_option(asio::socket_base::linger(true, 0), error);
    s.close(error);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the resets are all queued
  const Bytes hello = testing_support::Pattern(100, 9);
  client->Send(hello, kReliable);
  client->LateUpdate();
  int frames = 0;
  REQUIRE(t.PumpUntil([&] {
    ++frames;
    client->EarlyUpdate();
    return !echoed.empty();
  }));
  if (frames > 20) out = {false, "the answer took " + std::to_string(frames) + " frames"};
}

// Hellos from many ports of one address: a few are answered, never with more than they brought.
void FloodsHellos(Target& t, Outcome& out) {
  std::vector<std::unique_ptr<DatagramPeer>> peers;
  for (int i = 0; i < 300; ++i) peers.push_back(std::make_unique<DatagramPeer>(t.Port()));
  const std::size_t helloSize = peers[0]->Hello().size();
  for (int round = 0; round < 6; ++round) {
    for (auto& p : peers) p->Send(p->Hello());
    t.PumpFor(20);
  }
  std::size_t answers = 0, answered = 0;
  for (auto& p : peers) {
    const auto got = p->Receive();
    answers += got.size();
    answered += got.empty() ? 0 : 1;
    for (const Bytes& d : got) REQUIRE(d.size() <= helloSize);
  }
  REQUIRE(answered <= 8);
  REQUIRE(answers <= 8 * 4);
  REQUIRE(t.connected.empty());
}

// Segments that skip the one everything waits for, each a datagram's worth.
void SendsOutOfOrder(Target& t, Outcome& out) {
  DatagramPeer& peer = t.Hold<DatagramPeer>(t.Port());
  REQUIRE(peer.Handshake(t));
  const Bytes data(8000, 3);
  for (uint32_t serial = 1; serial < 5000; ++serial) {
    peer.Send(peer.Datagram(1, DatagramPeer::Segment(81, serial, 4096, data, 1)));
    if (serial % 100 == 0) t.Pump();
  }
  t.PumpFor(100);
}

struct Case {
  const char* name;
  Attack attack;
  std::vector<Kind> kinds;
};

const Case kCases[] = {
    {"never reads", NeverReads,
     {Kind::Tcp, Kind::NativeTcp, Kind::WebSocket, Kind::NativeWebSocket, Kind::Kcp,
      Kind::NativeKcp}},
    {"pings without reading", PingsWithoutReading, {Kind::WebSocket, Kind::NativeWebSocket}},
    {"claims a huge frame", ClaimsAHugeFrame,
     {Kind::Tcp, Kind::NativeTcp, Kind::WebSocket, Kind::NativeWebSocket}},
    {"sends unmasked frames", SendsUnmaskedFrames, {Kind::WebSocket, Kind::NativeWebSocket}},
    {"closes with one byte", ClosesWithOneByte, {Kind::WebSocket, Kind::NativeWebSocket}},
    {"connects and resets", ConnectsAndResets,
     {Kind::Tcp, Kind::NativeTcp, Kind::WebSocket, Kind::NativeWebSocket}},
    {"floods hellos", FloodsHellos, {Kind::Kcp, Kind::NativeKcp}},
    {"sends out of order", SendsOutOfOrder, {Kind::Kcp, Kind::NativeKcp}},
};

// What an attack may leave held on the heap once it is over.
constexpr std::size_t kHeldAfter = 12 * 1024 * 1024;

class HostilePeer : public ::testing::TestWithParam<Kind> {};

TEST_P(HostilePeer, EachAttackIsHeldOffAndLeavesMemoryWhereItWas) {
  engine::ScopedLogCapture log;
  for (const Case& c : kCases) {
    if (std::find(c.kinds.begin(), c.kinds.end(), GetParam()) == c.kinds.end()) continue;
    SCOPED_TRACE(c.name);
    Target target(GetParam());
    ASSERT_TRUE(target.started);
    target.PumpFor(20);
    const std::size_t before = LiveHeap();
    Outcome outcome;
    c.attack(target, outcome);
    EXPECT_TRUE(outcome.ok) << outcome.why;
    target.PumpFor(50);
    const std::size_t after = LiveHeap();
    EXPECT_LT(after, before + kHeldAfter)
        << "held " << (after - before) / 1024 << " KiB more after the attack";
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, HostilePeer,
                         ::testing::Values(Kind::Tcp, Kind::NativeTcp, Kind::WebSocket,
                                           Kind::NativeWebSocket, Kind::Kcp, Kind::NativeKcp),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
