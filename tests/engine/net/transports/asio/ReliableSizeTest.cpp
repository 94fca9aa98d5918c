/*
 * Sends reliable messages just under, at, just over and far over the size of one packet through
 * each transport, in both directions, and checks that they arrive byte for byte. A Link builds the
 * server and client of one Kind, starts the server, sets the event handlers and only then dials.
 * Each Step receives on both ends, flushes the two connections and lets the transports do their
 * late update. Arriving packets go through Read, which appends the finished messages to upstream
 * (at the server) or downstream (at the client). Both connections must exist before anything is
 * sent, so the test waits for them first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/asio/AsioTransportLibrary.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/native/asio_transport/NativeServer.h"
#include "tests/support/TestEngine.h"

using engine::net::kReliable;
using engine::net::NetworkConnection;
using Bytes = std::vector<uint8_t>;

namespace {

enum class Kind { Memory, Tcp, WebSocket, Kcp, NativeTcp, NativeWebSocket, NativeKcp };

const char* Name(Kind kind) {
  // The entries follow the order of Kind, whose value is the index: Kind::Kcp is 3 and picks
  // "Kcp". A new kind needs its name at the same place here.
  constexpr const char* kNames[] = {"Memory",          "Tcp",      "WebSocket", "Kcp", "NativeTcp",
                                    "NativeWebSocket", "NativeKcp"};
  return kNames[static_cast<int>(kind)];
}

// A server and a client transport of one kind on loopback, each wrapped in a connection as the
// network layer wraps them, so that what crosses is batched, cut and joined as in the game.
struct Link {
  explicit Link(Kind kind) {
    // This is static state and must be set before a native component needs the library, hence
    // first. The destructor takes it back.
    engine::net::AsioTransportLibrary::SetPath(ASIO_TRANSPORT_LIBRARY);
    std::string address;
    switch (kind) {
      case Kind::Memory: {
        // Both ends are given the same network object, which is what joins them; there is no port
        // to learn.
        auto network = std::make_shared<engine::net::MemoryNetwork>();
        server = std::make_unique<engine::net::MemoryServerTransport>(network);
        client = std::make_unique<engine::net::MemoryClientTransport>(network);
        address = "memory";
        // Start looks at `server`, so it may run only once that is set. It also has to come before
        // the bound port is read in the socket cases below.
        Start();
        break;
      }
      case Kind::Tcp: {
        engine::net::TcpTransportOptions options;
        // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
        // real number is known only after Start.
        options.port = 0;
        // The concrete pointer is kept to ask for the port later; `server` owns the object from
        // the next line on.
        auto* tcp = new engine::net::TcpServerTransport(options);
        server.reset(tcp);
        Start();
        client = std::make_unique<engine::net::TcpClientTransport>(options);
        address = "127.0.0.1:" + std::to_string(tcp->Port());
        break;
      }
      case Kind::WebSocket: {
        engine::net::WebSocketTransportOptions options;
        options.port = 0;
        auto* ws = new engine::net::WebSocketServerTransport(options);
        server.reset(ws);
        Start();
        client = std::make_unique<engine::net::WebSocketClientTransport>(options);
        address = "ws://127.0.0.1:" + std::to_string(ws->Port());
        break;
      }
      case Kind::Kcp: {
        engine::net::KcpOptions options;
        options.port = 0;
        auto* kcp = new engine::net::KcpServerTransport(options);
        server.reset(kcp);
        Start();
        // The address below carries no port for this transport, so the client gets the bound one
        // through its options instead.
        options.port = kcp->BoundPort();
        client = std::make_unique<engine::net::KcpClientTransport>(options);
        address = "127.0.0.1";
        break;
      }
      case Kind::NativeTcp:
      case Kind::NativeWebSocket:
      case Kind::NativeKcp: {
        // The host engine owns both native components; `native` and `nativeClient` only point at
        // them. `server` and `client` stay null for these kinds, which is how the code below tells
        // them apart.
        native = &host.engine.CreateObject("network").AddComponent<engine::net::AsioTransport>();
        // A definite port is picked up front, since the address and the client's settings are made
        // from it before the server starts.
        native->Port = testing_support::FreePort();
        native->KcpEnabled = kind == Kind::NativeKcp;
        const std::string port = std::to_string(native->Port);
        address = kind == Kind::NativeTcp         ? "tcp4://127.0.0.1:" + port
                  : kind == Kind::NativeWebSocket ? "ws://127.0.0.1:" + port
                                                  : "kcp://127.0.0.1:" + port;
        nativeClient =
            &host.engine.CreateObject("client").AddComponent<engine::net::AsioTransport>();
        nativeClient->Port = native->Port;
        nativeClient->KcpEnabled = native->KcpEnabled;
        // Over the engine transports' default, so that each client must be given it.
        native->MaxMessageSize = nativeClient->MaxMessageSize = 48 * 1024;
        break;
      }
    }
    // The native server starts only here, after its port, KCP switch and size limit have been set.
    // The other kinds were started in their own case.
    if (!server) {
      serverSide = &native->AsServerTransport();
      clientSide = &nativeClient->AsClientTransport();
      Start();
    } else {
      serverSide = server.get();
      clientSide = client.get();
    }
    // The handlers capture `this`, so the Link must stay where it was built. They are set before
    // Connect, and the transports are not stepped until the test calls Step, so the first
    // connection is not missed.
    serverSide->SetEvents({
        [this](int id) {
          serverId = id;
          // Null until the client is accepted, which is what the test waits for. The data handler
          // below uses it unchecked and so relies on this event coming first.
          atServer = std::make_unique<NetworkConnection>(
              id, "client",
              [this, id](std::span<const uint8_t> p, int c) { serverSide->Send(id, p, c); },
              [this](int c) { return serverSide->MaxPacketSize(c); }, [] {});
        },
        [this](int, std::span<const uint8_t> p, int c) { Read(*atServer, p, c, upstream); },
        {},
        {},
    });
    clientSide->SetEvents({
        [this] {
          atClient = std::make_unique<NetworkConnection>(
              0, "server", [this](std::span<const uint8_t> p, int c) { clientSide->Send(p, c); },
              [this](int c) { return clientSide->MaxPacketSize(c); }, [] {});
        },
        [this](std::span<const uint8_t> p, int c) { Read(*atClient, p, c, downstream); },
        {},
        {},
    });
    clientSide->Connect(address);
  }
  ~Link() { engine::net::AsioTransportLibrary::SetPath({}); }

  // The result is kept rather than asserted, because gtest's fatal assertions cannot be used in a
  // constructor; the test checks `started` itself.
  void Start() { started = (server ? server.get() : &native->AsServerTransport())->Start(); }

  // The connection's fragments for the channel are passed to each batch, so a message cut over
  // several packets is continued from one call to the next. A packet that completes no message
  // adds nothing to `into`.
  static void Read(NetworkConnection& at, std::span<const uint8_t> packet, int channel,
                   std::vector<Bytes>& into) {
    // A malformed batch throws. Caught here, it becomes a test failure instead of unwinding
    // through the transport that is delivering the packet.
    try {
      engine::net::Unbatcher batch(packet, at.Fragments(channel));
      while (auto message = batch.Next()) into.emplace_back(message->begin(), message->end());
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }

  void Step() {
    serverSide->EarlyUpdate();
    clientSide->EarlyUpdate();
    // Flushed between the two updates, so that packets made from queued messages are with the
    // transports before their late update. Either connection is still null while the link is being
    // set up.
    if (atServer) atServer->Flush(0);
    if (atClient) atClient->Flush(0);
    serverSide->LateUpdate();
    clientSide->LateUpdate();
  }

  // Steps at least once, even if the condition already holds. It gives up after 10,000 steps with
  // a 1 ms sleep after each, so after ten seconds or more.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
      Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Declared first so that it is destroyed last: the native pointers below refer to components
  // living in its engine.
  testing_support::TestEngine host{"host"};
  engine::net::AsioTransport* native = nullptr;
  engine::net::AsioTransport* nativeClient = nullptr;
  std::unique_ptr<engine::net::ServerTransport> server;
  std::unique_ptr<engine::net::ClientTransport> client;
  // Borrowed views of whichever pair is in use, so that the rest of the code need not know the
  // kind.
  engine::net::ServerTransport* serverSide = nullptr;
  engine::net::ClientTransport* clientSide = nullptr;
  bool started = false;
  int serverId = -1;
  std::unique_ptr<NetworkConnection> atServer, atClient;
  std::vector<Bytes> upstream, downstream;
};

// The largest message that one packet of `limit` bytes holds whole.
std::size_t WholeFit(std::size_t limit) {
  // Searched downwards because the length prefix itself grows with the size. Were the header 8
  // bytes and the prefix 3, a limit of 1200 would give 1189. The loop ends only when a size fits,
  // so the limit must cover at least the header and the prefix of an empty message.
  for (std::size_t size = limit;; --size) {
    engine::net::NetworkWriter frame;
    frame.WriteVarUInt(size);
    if (engine::net::Batcher::kHeaderSize + frame.Size() + size <= limit) return size;
  }
}

class ReliableSize : public ::testing::TestWithParam<Kind> {};

TEST_P(ReliableSize, MessagesAroundAndFarOverThePacketLimitArriveWholeBothWays) {
  // Opened before the link, so that it also catches what is logged while the transports are set
  // up.
  engine::ScopedLogCapture log;
  Link link(GetParam());
  ASSERT_TRUE(link.started);
  ASSERT_TRUE(link.Until([&] { return link.atServer && link.atClient; }));
  // Each direction has its own limit, asked from the end that sends.
  const std::size_t up = WholeFit(link.clientSide->MaxPacketSize(kReliable));
  const std::size_t down = WholeFit(link.serverSide->MaxPacketSize(kReliable));
  // Just under, at and just over what one packet holds, then a spawn message of 40 KB and one of
  // many packets.
  const std::size_t offsets[] = {0, 1, 2};
  std::vector<Bytes> sentUp, sentDown;
  uint8_t seed = 0;
  for (std::size_t offset : offsets) {
    // The offsets 0, 1 and 2 less one give up - 1, up and up + 1 bytes. Each message has its own
    // seed, so one delivered in place of another does not compare equal.
    sentUp.push_back(testing_support::Pattern(up + offset - 1, ++seed));
    sentDown.push_back(testing_support::Pattern(down + offset - 1, ++seed));
  }
  // The larger size is over six times the 49,152 bytes the native kinds are set to.
  for (std::size_t size : {40'000u, 300'000u}) {
    sentUp.push_back(testing_support::Pattern(size, ++seed));
    sentDown.push_back(testing_support::Pattern(size, ++seed));
  }
  // One message per frame, as a burst of them would only test the transports' queues.
  for (std::size_t i = 0; i < sentUp.size(); ++i) {
    link.atClient->SendPacked(sentUp[i], kReliable);
    link.atServer->SendPacked(sentDown[i], kReliable);
    // The counts must match exactly, so a message delivered twice also fails the wait, here or in
    // the next round.
    ASSERT_TRUE(link.Until([&] {
      return link.upstream.size() == i + 1 && link.downstream.size() == i + 1;
    })) << Name(GetParam())
        << " message " << i;
    EXPECT_EQ(link.upstream[i], sentUp[i]) << i;
    EXPECT_EQ(link.downstream[i], sentDown[i]) << i;
  }
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << Name(GetParam());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "")) << Name(GetParam());
}

// The names become part of the test names, so gtest needs them unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Transports, ReliableSize,
                         ::testing::Values(Kind::Memory, Kind::Tcp, Kind::WebSocket, Kind::Kcp,
                                           Kind::NativeTcp, Kind::NativeWebSocket, Kind::NativeKcp),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
