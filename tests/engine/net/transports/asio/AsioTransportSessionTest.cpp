/*
 * Runs the AsioTransport component on its native library inside a server engine, against the
 * engine's own KCP, TCP and secure WebSocket clients in the same process. The first test goes
 * through the network server with its authentication, the second uses the transport's events
 * directly, and the last compares the listening line of each server transport with the port it
 * really holds. The test thread advances everything: RunUntil runs a server frame, then the
 * clients' step, then looks at the condition.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/asio/AsioTransportLibrary.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/engine/net/transports/SelfSignedCertificate.h"
#include "tests/native/asio_transport/NativeServer.h"
#include "tests/support/TestEngine.h"

using engine::net::AsioTransport;
using testing_support::TestEngine;
using Bytes = std::vector<uint8_t>;

namespace {

// A server engine whose network server listens through the component on the real library.
struct AsioWorld {
  AsioWorld() {
    // The path is static and outlives this object, so the destructor sets it back for the tests
    // that follow.
    engine::net::AsioTransportLibrary::SetPath(ASIO_TRANSPORT_LIBRARY);
    transport->Port = testing_support::FreePort();
  }
  ~AsioWorld() { engine::net::AsioTransportLibrary::SetPath({}); }

  // Gives up after 5000 turns, at least five seconds because of the sleep in each. The condition
  // is looked at after a frame, so one frame runs even if it already holds.
  bool RunUntil(const std::function<bool()>& done,
                const std::function<void()>& alsoEachFrame = {}) {
    for (int i = 0; i < 5000; ++i) {
      server.Frame();
      if (alsoEachFrame) alsoEachFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  TestEngine server{"server"};
  // Must stay below the server, whose engine it uses while being initialized. The engine's object
  // owns the component; this is a plain pointer to it.
  AsioTransport* transport = &server.engine.CreateObject("network").AddComponent<AsioTransport>();
};

TEST(AsioTransportSession, AuthenticatesClientsOverKcpAndTcp) {
  engine::ScopedLogCapture log;
  AsioWorld w;
  engine::net::NetworkServer& net = engine::net::NetworkServer::Of(w.server.engine);
  // Set before Listen, so that no client can get in before credentials are required.
  net.RequireCredentials({"game", "s3cret"});
  ASSERT_TRUE(net.Listen(w.transport->AsServerTransport()));

  // The order of members matters: net refers into host and is initialized after it, and the
  // transport comes first so that it outlives the engine that uses it.
  struct Client {
    std::unique_ptr<engine::net::ClientTransport> transport;
    TestEngine host{"client"};
    engine::net::NetworkClient& net = engine::net::NetworkClient::Of(host.engine);
  };
  // Held by pointer because net refers into the same object; a client moved by a growing vector
  // would leave that reference behind.
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 2; ++i) {
    auto c = std::make_unique<Client>();
    if (i == 0) {
      engine::net::KcpOptions options;
      // Both clients use the same port number, KCP over UDP and the other over TCP, so one
      // component has to serve both.
      options.port = w.transport->Port;
      c->transport = std::make_unique<engine::net::KcpClientTransport>(options);
    } else {
      engine::net::TcpTransportOptions options;
      options.port = w.transport->Port;
      c->transport = std::make_unique<engine::net::TcpClientTransport>(options);
    }
    c->net.SetCredentials("game", "s3cret");
    c->net.Connect(*c->transport, "127.0.0.1");
    clients.push_back(std::move(c));
  }
  auto frameClients = [&] {
    for (auto& c : clients) c->host.Frame();
  };
  ASSERT_TRUE(w.RunUntil(
      [&] {
        int authenticated = 0;
        // Counts the flags and not the connections, since being connected does not yet mean being
        // authenticated.
        for (auto& [id, c] : net.connections()) authenticated += c->isAuthenticated ? 1 : 0;
        return authenticated == 2;
      },
      frameClients));
  for (auto& [id, c] : net.connections()) EXPECT_EQ(c->address(), "127.0.0.1");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AsioTransport] New connection #"));

  // Client 1 is the TCP one; the KCP client must stay connected when it leaves.
  clients[1]->net.Disconnect();
  EXPECT_TRUE(w.RunUntil([&] { return net.connections().size() == 1; }, frameClients));
  net.Shutdown();
  EXPECT_FALSE(w.transport->ServerActive());
}

TEST(AsioTransportSession, ServesSecureWebSocketsWithTheCertificatesOfItsConfig) {
  const auto& certificate = testing_support::SelfSignedCertificate::Get();
  // The process id keeps test runs side by side from sharing the file.
  const auto config = std::filesystem::temp_directory_path() /
                      ("asio_cert_" + std::to_string(::getpid()) + ".json");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the server reads it.
  std::ofstream(config) << nlohmann::json{{"privkey_path", certificate.privateKeyPath},
                                          {"chain_cert_path", certificate.certificatePath}}
                               .dump();
  AsioWorld w;
  w.transport->EnableSsl = true;
  w.transport->SslConfigPath = config.string();
  std::vector<int> connected;
  std::vector<Bytes> received;
  w.transport->AsServerTransport().SetEvents(
      {[&](int id) { connected.push_back(id); },
       [&](int, std::span<const uint8_t> p, int) { received.emplace_back(p.begin(), p.end()); },
       {},
       {}});
  ASSERT_TRUE(w.transport->AsServerTransport().Start());
  // The config is needed during Start alone; the connection below is made without it.
  std::filesystem::remove(config);

  engine::net::WebSocketTransportOptions options;
  // The certificate is signed by no known authority, so the client would otherwise refuse the
  // handshake.
  options.allowSelfSigned = true;
  engine::net::WebSocketClientTransport client(options);
  std::vector<Bytes> down;
  client.SetEvents({{},
                    [&](std::span<const uint8_t> p, int) { down.emplace_back(p.begin(), p.end()); },
                    {},
                    {}});
  client.Connect("wss://127.0.0.1:" + std::to_string(w.transport->Port));
  // No network server here: the test drains the transport itself.
  auto update = [&] {
    w.transport->ServerEarlyUpdate();
    client.EarlyUpdate();
  };
  // Both ends have to be ready before sending: the client needs its handshake finished and the
  // server needs an id to send to.
  ASSERT_TRUE(w.RunUntil([&] { return client.Connected() && connected.size() == 1; }, update));
  EXPECT_EQ(w.transport->ServerGetClientAddress(connected[0]), "127.0.0.1");
  // Different sizes and patterns in the two directions, so that an echo could not pass for the
  // other side's message.
  const Bytes up = testing_support::Pattern(5000, 1), back = testing_support::Pattern(6000, 2);
  client.Send(up, engine::net::kReliable);
  w.transport->ServerSend(connected[0], back, engine::net::kReliable);
  EXPECT_TRUE(w.RunUntil([&] { return !received.empty() && !down.empty(); }, update));
  EXPECT_EQ(received, std::vector<Bytes>{up});
  EXPECT_EQ(down, std::vector<Bytes>{back});
}

}  // namespace

namespace {

// True when a socket of the type cannot be bound to the port on every IPv4 interface: someone
// listens there.
bool PortTaken(int port, int type) {
  // The type matters because TCP and UDP ports are separate: a stream probe would bind happily to
  // a port held by KCP. Closing the probe frees the port again if the bind succeeded.
  const int probe = socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool taken = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
  close(probe);
  return taken;
}

}  // namespace

// Asked for any port, each server transport's listening line names the address and the port the
// system gave, one nobody else can take while it listens.
TEST(ServerListeningLine, NamesTheBoundAddressAndThePortTheSystemGave) {
  struct Case {
    const char* name;
    std::function<engine::net::ServerTransport&(AsioWorld&)> make;
    int socketType;  // of the port's main socket
  };
  // Owns the transport of the cases that build their own. It is declared outside the loop because
  // the network server works with a reference to it until Shutdown.
  std::unique_ptr<engine::net::ServerTransport> own;
  const Case cases[] = {
      {"native",
       [](AsioWorld& w) -> engine::net::ServerTransport& {
         // Replaces the free port that AsioWorld chose, so that the system has to give one here
         // too.
         w.transport->Port = 0;
         return w.transport->AsServerTransport();
       },
       SOCK_STREAM},
      {"kcp",
       [&own](AsioWorld&) -> engine::net::ServerTransport& {
         engine::net::KcpOptions options;
         options.port = 0;
         own = std::make_unique<engine::net::KcpServerTransport>(options);
         return *own;
       },
       SOCK_DGRAM},
      {"tcp",
       [&own](AsioWorld&) -> engine::net::ServerTransport& {
         engine::net::TcpTransportOptions options;
         options.port = 0;
         own = std::make_unique<engine::net::TcpServerTransport>(options);
         return *own;
       },
       SOCK_STREAM},
      {"websocket",
       [&own](AsioWorld&) -> engine::net::ServerTransport& {
         engine::net::WebSocketTransportOptions options;
         options.port = 0;
         own = std::make_unique<engine::net::WebSocketServerTransport>(options);
         return *own;
       },
       SOCK_STREAM},
  };
  // Group 3 is the port. The address in group 2 is either dotted IPv4 or IPv6 in brackets, whose
  // own colons would otherwise blur into the one before the port.
  const std::regex line(
      R"(Server listening on (tcp4|kcp|ws)://(\[[0-9a-f:.]+\]|[0-9.]+):([0-9]+))");
  for (const Case& c : cases) {
    engine::ScopedLogCapture log;
    AsioWorld w;
    engine::net::NetworkServer& net = engine::net::NetworkServer::Of(w.server.engine);
    ASSERT_TRUE(net.Listen(c.make(w))) << c.name;
    int port = 0;
    for (const engine::LogLine& l : log.Lines()) {
      std::smatch m;
      if (std::regex_search(l.text, m, line)) port = std::stoi(m[3].str());
    }
    // Still 0 if no line matched, or if the line repeated the port asked for instead of the one
    // given.
    EXPECT_NE(port, 0) << c.name;
    EXPECT_TRUE(PortTaken(port, c.socketType)) << c.name << " on " << port;
    // Shutdown comes before the reset, as the network server must let go of the transport before
    // it is destroyed.
    net.Shutdown();
    own.reset();
  }
}
