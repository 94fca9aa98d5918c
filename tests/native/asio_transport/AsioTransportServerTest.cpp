#include <gtest/gtest.h>

#include <asio/ssl.hpp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpFrame.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"
#include "tests/engine/net/transports/SelfSignedCertificate.h"
#include "tests/native/asio_transport/NativeServer.h"
#include "tests/support/WebSocketClientFrame.h"

using asio::ip::tcp;
using testing_support::NativeEvent;
using testing_support::NativeServer;
using testing_support::Pattern;
using testing_support::PollUntil;
using Bytes = std::vector<uint8_t>;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Pem {
  std::string key = ReadFile(testing_support::SelfSignedCertificate::Get().privateKeyPath);
  std::string chain = ReadFile(testing_support::SelfSignedCertificate::Get().certificatePath);
};

bool LoadCerts(NativeServer& server, const std::string& key, const std::string& chain) {
  return masiot_server_load_ssl_certs(server.handle, key.c_str(), static_cast<uint32_t>(key.size()),
                                      "", 0, chain.c_str(), static_cast<uint32_t>(chain.size()), "",
                                      0) != 0;
}

// ---- Real clients of ours, one of each kind ----

enum class Kind { Kcp, Tcp, WebSocket, SecureWebSocket };

struct Received {
  Bytes bytes;
  int channel;
};

struct Client {
  Client(Kind kind, uint16_t port, uint32_t maxMessageSize = 32768) {
    if (kind == Kind::Kcp) {
      engine::net::KcpOptions options;
      options.port = port;
      transport = std::make_unique<engine::net::KcpClientTransport>(options);
      address = "127.0.0.1";
    } else if (kind == Kind::Tcp) {
      engine::net::TcpTransportOptions options;
      options.port = port;
      options.maxMessageSize = maxMessageSize;
      transport = std::make_unique<engine::net::TcpClientTransport>(options);
      address = "127.0.0.1";
    } else {
      engine::net::WebSocketTransportOptions options;
      options.port = port;
      options.maxMessageSize = maxMessageSize;
      options.secure = kind == Kind::SecureWebSocket;
      options.allowSelfSigned = true;
      transport = std::make_unique<engine::net::WebSocketClientTransport>(options);
      address = std::string(options.secure ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port);
    }
    transport->SetEvents({[this] { ++connected; },
                          [this](std::span<const uint8_t> p, int channel) {
                            received.push_back({{p.begin(), p.end()}, channel});
                          },
                          [this] { ++disconnected; }, [](std::string_view) {}});
  }
  void Connect() { transport->Connect(address); }
  void Update() {
    transport->EarlyUpdate();
    transport->LateUpdate();
  }

  std::unique_ptr<engine::net::ClientTransport> transport;
  std::string address;
  int connected = 0, disconnected = 0;
  std::vector<Received> received;
};

bool HasReceived(const Client& client, const Bytes& bytes, int channel) {
  for (const auto& r : client.received)
    if (r.bytes == bytes && r.channel == channel) return true;
  return false;
}

bool HasData(const NativeServer& server, uint32_t id, const Bytes& bytes,
             uint8_t type = MASIOT_EVENT_DATA) {
  for (const auto& d : server.data)
    if (d.connectionId == id && d.data == bytes && d.type == type) return true;
  return false;
}

// ---- Raw sockets, for what our clients would never send ----

struct RawSocket {
  explicit RawSocket(uint16_t port) : socket(io) {
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  }
  void Write(const std::string& bytes) { asio::write(socket, asio::buffer(bytes)); }
  void Write(const Bytes& bytes) { asio::write(socket, asio::buffer(bytes)); }
  // Everything until the server hangs up (call once it has).
  std::string ReadToEnd() {
    std::string all;
    std::array<char, 4096> chunk;
    asio::error_code error;
    while (!error) {
      const std::size_t n = socket.read_some(asio::buffer(chunk), error);
      all.append(chunk.data(), n);
    }
    return all;
  }
  asio::io_context io;
  tcp::socket socket;
};

std::string Upgrade(
    const std::string& extraHeaders = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n") {
  return "GET /game HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Version: 13\r\n" +
         extraHeaders + "\r\n";
}

using testing_support::WebSocketClientFrame;

Bytes Concat(std::string text, const Bytes& tail) {
  Bytes all(text.begin(), text.end());
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

// ---- Tests ----

TEST(AsioTransportLibrary, RefusesUnusableArguments) {
  struct Case {
    uint32_t threads, maxMessageSize;
  };
  for (auto [threads, maxMessageSize] : {Case{0, 1024}, Case{2, 0}, Case{100000, 1024}}) {
    void* server = masiot_server_new(threads, maxMessageSize, 0, 0, 1000, 0);
    EXPECT_EQ(server, nullptr) << threads << " threads, " << maxMessageSize << " bytes";
    masiot_server_stop(server);
  }
  uint32_t id = 0, written = 0;
  uint8_t type = 0, byte = 0;
  EXPECT_EQ(masiot_server_get_data(nullptr, &id, &type, &byte, 1, &written), 0u);
  EXPECT_EQ(masiot_server_listen(nullptr, 7000), 0u);
}

TEST(AsioTransportLibrary, ListenOnABusyPortFailsWithTheReasonQueued) {
  NativeServer server;
  asio::io_context io;
  tcp::acceptor busy(io, tcp::endpoint(tcp::v4(), 0));
  EXPECT_EQ(masiot_server_listen(server.handle, busy.local_endpoint().port()), 0u);
  server.Drain();
  EXPECT_TRUE(server.Logged(MASIOT_LOG_ERROR, "Cannot listen on TCP port")) << server.logs.size();
}

TEST(AsioTransportLibrary, RefusesBrokenCertificatesWithAReason) {
  const Pem pem;
  struct Case {
    const char* name;
    std::string key, chain;
    const char* reason;
  };
  const Case cases[] = {
      {"garbage key", "-----BEGIN PRIVATE KEY-----\nnot base64\n-----END PRIVATE KEY-----\n",
       pem.chain, "private key"},
      {"garbage chain", pem.key, "hello", "certificate chain"},
      {"empty key", "", pem.chain, "private key"},
  };
  for (const auto& c : cases) {
    NativeServer server;
    EXPECT_FALSE(LoadCerts(server, c.key, c.chain)) << c.name;
    server.Drain();
    EXPECT_TRUE(server.Logged(MASIOT_LOG_ERROR, c.reason)) << c.name;
  }
  NativeServer server;
  EXPECT_TRUE(LoadCerts(server, pem.key, pem.chain));
}

std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Kcp:
      return "Kcp";
    case Kind::Tcp:
      return "Tcp";
    case Kind::WebSocket:
      return "WebSocket";
    case Kind::SecureWebSocket:
      return "SecureWebSocket";
  }
  return "?";
}

class AsioTransportClients : public ::testing::TestWithParam<Kind> {};

TEST_P(AsioTransportClients, ExchangeBothChannelsAndEndWithTheServersDisconnect) {
  NativeServer server;
  const Pem pem;
  if (GetParam() == Kind::SecureWebSocket) {
    ASSERT_TRUE(LoadCerts(server, pem.key, pem.chain));
  }
  ASSERT_TRUE(server.Listen());
  Client client(GetParam(), server.port);
  client.Connect();
  auto updates =
      std::vector<std::function<void()>>{[&] { server.Drain(); }, [&] { client.Update(); }};
  ASSERT_TRUE(
      PollUntil([&] { return client.connected == 1 && !server.connected.empty(); }, updates));
  const uint32_t id = server.connected[0].connectionId;
  EXPECT_EQ(server.connected[0].Text(), "127.0.0.1");

  const Bytes up = Pattern(3000, 1), down = Pattern(20000, 2), small = Pattern(100, 3);
  client.transport->Send(up, engine::net::kReliable);
  server.Send(id, down, true);
  ASSERT_TRUE(
      PollUntil([&] { return HasData(server, id, up) && HasReceived(client, down, 0); }, updates));
  // The unreliable channel may lose a datagram, so it is tried until one arrives.
  ASSERT_TRUE(PollUntil(
      [&] {
        client.transport->Send(small, engine::net::kUnreliable);
        server.Send(id, small, false);
        return HasData(server, id, small, MASIOT_EVENT_UNRELIABLE_DATA) &&
               HasReceived(client, small, 1);
      },
      updates));

  masiot_server_disconnect_client(server.handle, id);
  ASSERT_TRUE(
      PollUntil([&] { return client.disconnected == 1 && !server.disconnected.empty(); }, updates));
  std::vector<uint8_t> kinds;
  for (const auto& e : server.order)
    if (e.connectionId == id) kinds.push_back(e.type);
  EXPECT_EQ(kinds.front(), MASIOT_EVENT_CONNECTED);
  EXPECT_EQ(kinds.back(), MASIOT_EVENT_DISCONNECTED);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), MASIOT_EVENT_DISCONNECTED), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AsioTransportClients,
                         ::testing::Values(Kind::Kcp, Kind::Tcp, Kind::WebSocket,
                                           Kind::SecureWebSocket),
                         [](const auto& info) { return KindName(info.param); });

TEST(AsioTransportLibrary, ASilentTcpClientStillGetsWhatTheServerSendsFirst) {
  NativeServer server;
  ASSERT_TRUE(server.Listen());
  Client client(Kind::Tcp, server.port);
  client.Connect();
  const Bytes hello = Pattern(50, 9);
  server.onEvent = [&](const NativeEvent& e) {
    if (e.type == MASIOT_EVENT_CONNECTED) server.Send(e.connectionId, hello, true);
  };
  EXPECT_TRUE(PollUntil([&] { return HasReceived(client, hello, 0); },
                        {[&] { server.Drain(); }, [&] { client.Update(); }}));
}

TEST(AsioTransportLibrary, SendMultiReachesEveryListedConnectionOnly) {
  NativeServer server;
  ASSERT_TRUE(server.Listen());
  std::vector<std::unique_ptr<Client>> clients;
  std::vector<std::function<void()>> updates{[&] { server.Drain(); }};
  for (Kind kind : {Kind::Tcp, Kind::Kcp, Kind::WebSocket}) {
    clients.push_back(std::make_unique<Client>(kind, server.port));
    clients.back()->Connect();
    updates.push_back([c = clients.back().get()] { c->Update(); });
  }
  ASSERT_TRUE(PollUntil([&] { return server.connected.size() == 3; }, updates));
  for (auto& c : clients) ASSERT_TRUE(PollUntil([&] { return c->connected == 1; }, updates));
  const uint32_t ids[] = {server.connected[0].connectionId, server.connected[2].connectionId};
  const Bytes shared = Pattern(700, 4), marker = Pattern(10, 5);
  masiot_server_send_multi(server.handle, ids, 2, shared.data(),
                           static_cast<uint32_t>(shared.size()), 1);
  for (const auto& e : server.connected) server.Send(e.connectionId, marker, true);
  ASSERT_TRUE(PollUntil(
      [&] {
        for (auto& c : clients)
          if (!HasReceived(*c, marker, 0)) return false;
        return true;
      },
      updates));
  int reached = 0;
  for (auto& c : clients) reached += HasReceived(*c, shared, 0) ? 1 : 0;
  EXPECT_EQ(reached, 2);
}

// Each connection opens with bytes no client of ours would send; the server refuses it, says why
// and hangs up.
TEST(AsioTransportLibrary, RefusesHostilePeersWithALogLine) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* logged;
    const char* answer;  // start of what the server wrote back, if anything
  };
  auto le32 = [](uint32_t n, Bytes tail) {
    Bytes b{static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
            static_cast<uint8_t>(n >> 24)};
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  const std::string head = Upgrade();
  const Case cases[] = {
      {"frame over the limit", le32(1 << 20, {0}), "bad frame", ""},
      {"unknown channel", le32(2, {7, 1}), "unknown channel", ""},
      {"upgrade without a key", Concat(Upgrade(""), {}), "handshake refused", "HTTP/1.1 400"},
      {"old WebSocket version",
       Concat("GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Version: 8\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
              {}),
       "handshake refused", "HTTP/1.1 426"},
      // Refused before the rest is read, so the answer may be lost to the reset.
      {"endless request head", Concat("GET / HTTP/1.1\r\n" + std::string(9000, 'x'), {}),
       "handshake refused", ""},
      {"unmasked frame", Concat(head, WebSocketClientFrame(0x82, {0, 1, 2}, false)), "unmasked", "HTTP/1.1 101"},
      {"text message", Concat(head, WebSocketClientFrame(0x81, {'h', 'i'})), "text messages", "HTTP/1.1 101"},
      {"message over the limit", Concat(head, WebSocketClientFrame(0x82, Bytes(3000, 0))), "message over",
       "HTTP/1.1 101"},
      {"continuation of nothing", Concat(head, WebSocketClientFrame(0x80, {0, 1})), "continuation",
       "HTTP/1.1 101"},
      {"unknown channel byte", Concat(head, WebSocketClientFrame(0x82, {9, 1})), "unknown channel",
       "HTTP/1.1 101"},
      {"fragmented ping", Concat(head, WebSocketClientFrame(0x09, {1})), "control frame", "HTTP/1.1 101"},
  };
  NativeServer server(2048);
  ASSERT_TRUE(server.Listen());
  for (const auto& c : cases) {
    server.logs.clear();
    server.disconnected.clear();
    RawSocket raw(server.port);
    raw.Write(c.bytes);
    // A peer refused before its connected event was taken is not reported at all.
    ASSERT_TRUE(PollUntil([&] { return server.Logged(MASIOT_LOG_WARNING, c.logged); },
                          {[&] { server.Drain(); }}))
        << c.name;
    EXPECT_TRUE(raw.ReadToEnd().starts_with(c.answer)) << c.name;
  }
}

TEST(AsioTransportLibrary, AcceptsAFragmentedMessageAndAnswersPingAndClose) {
  NativeServer server;
  ASSERT_TRUE(server.Listen());
  RawSocket raw(server.port);
  Bytes bytes = Concat(Upgrade(), WebSocketClientFrame(0x02, {0, 'a', 'b'}));  // first part, no FIN
  const Bytes ping = WebSocketClientFrame(0x89, {'p'}), rest = WebSocketClientFrame(0x80, {'c'}),
              close = WebSocketClientFrame(0x88, {0x03, 0xE8});
  bytes.insert(bytes.end(), ping.begin(), ping.end());  // a control frame between fragments
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  bytes.insert(bytes.end(), close.begin(), close.end());
  raw.Write(bytes);
  ASSERT_TRUE(PollUntil([&] { return !server.disconnected.empty(); }, {[&] { server.Drain(); }}));
  ASSERT_EQ(server.data.size(), 1u);
  EXPECT_EQ(server.data[0].data, (Bytes{'a', 'b', 'c'}));
  // The key and its answer are the example of RFC 6455.
  const std::string answer = raw.ReadToEnd();
  EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"),
            std::string::npos);
  EXPECT_NE(answer.find(std::string("\x8A\x01p", 3)), std::string::npos);         // pong
  EXPECT_NE(answer.find(std::string("\x88\x02\x03\xE8", 4)), std::string::npos);  // close echo
}

TEST(AsioTransportLibrary, APerClientTimeOutReplacesTheServerWideOne) {
  NativeServer server(32768, 0, 0, /*timeoutMs=*/60000);
  ASSERT_TRUE(server.Listen());
  RawSocket quick(server.port), patient(server.port);
  ASSERT_TRUE(PollUntil([&] { return server.connected.size() == 2; }, {[&] { server.Drain(); }}));
  const uint32_t first = server.connected[0].connectionId;
  const uint32_t second = server.connected[1].connectionId;
  masiot_server_set_per_client_thresholds(server.handle, first, 300, 0, 0);
  masiot_server_set_per_client_thresholds(server.handle, second, 300, 0, 0);
  masiot_server_set_per_client_thresholds(server.handle, second, 0, 0, 0);  // back to 60 s
  ASSERT_TRUE(PollUntil([&] { return !server.disconnected.empty(); }, {[&] { server.Drain(); }}));
  server.Drain();
  EXPECT_EQ(server.disconnected, std::vector<uint32_t>{first});
}

TEST(AsioTransportLibrary, DropsAConnectionWhoseReceiveQueueOverflows) {
  NativeServer server(32768, /*maxReceiveQueue=*/4);
  ASSERT_TRUE(server.Listen());
  Client client(Kind::Tcp, server.port);
  client.Connect();
  ASSERT_TRUE(PollUntil([&] { return client.connected == 1; }, {[&] { client.Update(); }}));
  // Nothing is taken from the queue while the client floods it.
  for (int i = 0; i < 20; ++i) client.transport->Send(Pattern(10, static_cast<uint8_t>(i)), 0);
  ASSERT_TRUE(PollUntil([&] { return client.disconnected == 1; }, {[&] { client.Update(); }}));
  server.Drain();
  EXPECT_LE(server.data.size(), 4u);
  EXPECT_EQ(server.disconnected.size(), 1u);
  EXPECT_TRUE(server.Logged(MASIOT_LOG_WARNING, "receive queue over 4"));
}

TEST(AsioTransportLibrary, AMessageLargerThanTheCallersBufferIsReplacedByAWarning) {
  NativeServer server;
  server.buffer.resize(1024);
  ASSERT_TRUE(server.Listen());
  Client client(Kind::Tcp, server.port);
  client.Connect();
  auto updates =
      std::vector<std::function<void()>>{[&] { server.Drain(); }, [&] { client.Update(); }};
  ASSERT_TRUE(PollUntil([&] { return client.connected == 1; }, updates));
  client.transport->Send(Pattern(3000, 1), 0);
  client.transport->Send(Pattern(1000, 2), 0);
  ASSERT_TRUE(PollUntil([&] { return !server.data.empty(); }, updates));
  EXPECT_EQ(server.data[0].data, Pattern(1000, 2));
  EXPECT_TRUE(server.Logged(MASIOT_LOG_WARNING, "does not fit the receive buffer of 1024"));
}

TEST(AsioTransportLibrary, ReportsUdpTrafficOncePerSecondWithKcpOn) {
  NativeServer server;
  ASSERT_TRUE(server.Listen());
  Client client(Kind::Kcp, server.port);
  client.Connect();
  auto updates =
      std::vector<std::function<void()>>{[&] { server.Drain(); }, [&] { client.Update(); }};
  auto packetsIn = [](const NativeEvent& e) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | e.data[i];
    return value;
  };
  ASSERT_TRUE(PollUntil(
      [&] {
        for (const auto& e : server.stats)
          if (e.data.size() == 32 && packetsIn(e) > 0) return true;
        return false;
      },
      updates));
}

TEST(AsioTransportLibrary, SpeaksOurFramingUnderTlsAndRefusesAPlainClient) {
  NativeServer server;
  const Pem pem;
  ASSERT_TRUE(LoadCerts(server, pem.key, pem.chain));
  ASSERT_TRUE(server.Listen());

  asio::io_context io;
  asio::ssl::context context(asio::ssl::context::tls_client);
  asio::ssl::stream<tcp::socket> tls(io, context);
  tls.lowest_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port));
  tls.handshake(asio::ssl::stream_base::client);
  const Bytes up = Pattern(500, 6);
  asio::write(tls, asio::buffer(engine::net::EncodeTcpFrame(up, 0)));
  ASSERT_TRUE(PollUntil([&] { return !server.data.empty(); }, {[&] { server.Drain(); }}));
  EXPECT_EQ(server.data[0].data, up);
  server.Send(server.connected[0].connectionId, Pattern(300, 7), false);
  Bytes down(5 + 300);
  asio::read(tls, asio::buffer(down));
  EXPECT_EQ(down[4], 1);  // the unreliable channel
  EXPECT_EQ(Bytes(down.begin() + 5, down.end()), Pattern(300, 7));

  Client plain(Kind::Tcp, server.port);
  plain.Connect();
  ASSERT_TRUE(PollUntil([&] { return plain.connected == 1; }, {[&] { plain.Update(); }}));
  plain.transport->Send(up, 0);
  EXPECT_TRUE(PollUntil([&] { return server.Logged(MASIOT_LOG_INFO, "TLS handshake failed"); },
                        {[&] { server.Drain(); }, [&] { plain.Update(); }}));
  EXPECT_EQ(server.connected.size(), 1u);
}

TEST(AsioTransportLibrary, StopsWithLiveConnectionsAndIgnoresUnknownIds) {
  auto server = std::make_unique<NativeServer>();
  ASSERT_TRUE(server->Listen());
  Client tcp(Kind::Tcp, server->port), kcp(Kind::Kcp, server->port);
  tcp.Connect();
  kcp.Connect();
  auto updates = std::vector<std::function<void()>>{[&] { server->Drain(); }, [&] { tcp.Update(); },
                                                    [&] { kcp.Update(); }};
  ASSERT_TRUE(PollUntil([&] { return tcp.connected == 1 && kcp.connected == 1; }, updates));
  server->Send(9999, Pattern(10, 1), true);
  masiot_server_disconnect_client(server->handle, 9999);
  masiot_server_set_per_client_thresholds(server->handle, 9999, 1, 1, 1);
  server.reset();
  EXPECT_TRUE(PollUntil([&] { return tcp.disconnected == 1; }, {[&] { tcp.Update(); }}));
}

}  // namespace
